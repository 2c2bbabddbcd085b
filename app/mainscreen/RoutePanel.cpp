// SPDX-License-Identifier: GPL-3.0-or-later
#include "RoutePanel.h"

#include "kit/Controls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Design places in twips, inside a panel 2990 wide.
const double PanelWidth = 2990;
// The lowest child, frmairport, starts at 2820 and is 1560 high, so it ends at 4380 and just fits.
// A taller block of runway details needs a larger height here, and the page itself is only 4440
// high.
const double PanelHeight = 4400;
// Children start 40 from the left edge, and 40 + 2910 leaves the same 40 free on the right of the
// 2990 wide panel.
const double Inner = 2910;
const double Row = 210;
const double CaptionWidth = 1400;
// What the caption leaves of the inner width: 2910 - 1400 = 1510.
const double ValueWidth = Inner - CaptionWidth;

// The wording that differs between the two ends. The strings go through QString::fromLatin1, so
// they must stay within Latin-1.
struct Texts
{
    const char *header;
    const char *areasTip;
    const char *locationsTip;
    const char *latitudeTip;
    const char *longitudeTip;
};

const Texts DepartureTexts{"DEPARTURE", "List of departure areas",
                           "List of departure localities within the selected departure area",
                           "Toggle departure's latitude region",
                           "Toggle departure's longitude region"};
const Texts DestinationTexts{"DESTINATION", "List of destination areas",
                             "List of destination localities within the selected destination area",
                             "Toggle destination's latitude region",
                             "Toggle destination's longitude region"};

// Passes the end on as the index, so a departure control is numbered 0 and its destination twin 1.
QString named(const char *name, RouteEnd end)
{
    return indexedName(name, end);
}

// One row of MinuteCoordinate fields: caption, hemisphere button, letter and the
// three numbers, with the scroll bars that set the numbers beneath.
struct CoordinateRow
{
    QPushButton *button;
    QLabel *letter, *degrees, *minutes, *hundredths;
    QScrollBar *degreesBar, *minutesBar, *hundredthsBar;
};

// Lays out one axis with its numbers at top and the scroll bars 215 lower, just clear of the 210
// high row. The bars end at top + 405, so a second row can start 420 further down. It connects no
// signals; the caller receives the widgets and wires them.
CoordinateRow placeCoordinateRow(QWidget *parent, RouteEnd end, bool latitude, const QString &tip,
                                 double top)
{
    const char *axis = latitude ? "northsouth" : "westeast";
    // Joins kind, axis and suffix: "scr", "northsouth" and "h" give "scrnorthsouthh". The Latin-1
    // copy is a temporary that lasts until the end of the full expression, so its pointer may be
    // used inside named() but must not be kept.
    const auto name = [&](const char *kind, const char *suffix) {
        return named(QStringLiteral("%1%2%3")
                         .arg(QLatin1String(kind), QLatin1String(axis), QLatin1String(suffix))
                         .toLatin1()
                         .constData(),
                     end);
    };
    placeLabel(parent, QString(),
               latitude ? QStringLiteral("Latitude:-") : QStringLiteral("Longitude:-"), 0, top, 900,
               Row);
    CoordinateRow row{};
    row.button =
        placeButton(parent, name("cmd", ""), QStringLiteral("\u21c5"), tip, 900, top, 250, Row);
    row.letter = placeValueLabel(parent, name("lbl", ""), 1170, top, 260, Row);
    row.degrees = placeValueLabel(parent, name("lbl", "d"), 1450, top, 460, Row);
    row.minutes = placeValueLabel(parent, name("lbl", "m"), 1930, top, 460, Row);
    row.hundredths = placeValueLabel(parent, name("lbl", "s"), 2410, top, 460, Row);
    // Starting texts, so that code reading the fields before a place is chosen finds numbers
    // rather than empty strings. Both panels start with the same position.
    row.letter->setText(latitude ? QStringLiteral("N") : QStringLiteral("W"));
    row.degrees->setText(QStringLiteral("000"));
    row.minutes->setText(QStringLiteral("00"));
    row.hundredths->setText(QStringLiteral("00"));
    for (QLabel *field : {row.letter, row.degrees, row.minutes, row.hundredths})
        field->setAlignment(Qt::AlignCenter);
    // The degrees bar ends in "h" although its label ends in "d"; minutes and hundredths use the
    // same suffix for both. The bound follows the axis: 90 for latitude, 180 for longitude.
    row.degreesBar =
        placeScrollBar(parent, name("scr", "h"), latitude ? 90 : 180, 1450, top + 215, 460, 190);
    row.minutesBar = placeScrollBar(parent, name("scr", "m"), 60, 1930, top + 215, 460, 190);
    row.hundredthsBar = placeScrollBar(parent, name("scr", "s"), 99, 2410, top + 215, 460, 190);
    return row;
}

// A caption and its value label on one row.
QLabel *placeDetail(QWidget *parent, const char *caption, const QString &name, double left,
                    double top, double captionWidth, double valueWidth)
{
    // The caption gets an empty object name; only the value label carries a name by which it can
    // be found.
    placeLabel(parent, QString(), QString::fromLatin1(caption), left, top, captionWidth, Row);
    return placeValueLabel(parent, name, left + captionWidth, top, valueWidth, Row);
}

} // namespace

// Pairs each number with its own bar, latitude first, then longitude, each as degrees, minutes,
// hundredths. The hemisphere letters are left out because they have a button and no bar.
std::array<RoutePanel::ManualField, 6> RoutePanel::manualFields() const
{
    return {{{lblnorthsouthd, scrnorthsouthh},
             {lblnorthsouthm, scrnorthsouthm},
             {lblnorthsouths, scrnorthsouths},
             {lblwesteastd, scrwesteasth},
             {lblwesteastm, scrwesteastm},
             {lblwesteasts, scrwesteasts}}};
}

// Creates the widgets and returns a struct of plain pointers to them, so copying a RoutePanel
// copies no widget. extraButton is written for both ends and must not be null; runwayLimit is
// written only for the destination, so after a departure build the caller's variable keeps its old
// value.
RoutePanel buildRoutePanel(QWidget *page, RouteEnd end, QPushButton **extraButton,
                           QPushButton **runwayLimit)
{
    const Texts &texts = end == Departure ? DepartureTexts : DestinationTexts;
    // The departure panel covers 30 to 3020 and the destination panel 3040 to 6030, which leaves a
    // gap of 20 between them.
    QFrame *panel = placePanel(page, named("picroute", end), end == Departure ? 30 : 3040, 30,
                               PanelWidth, PanelHeight);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    RoutePanel p;
    const bool destination = end == Destination;
    p.header = placeButton(panel, QString::fromLatin1(destination ? "sspflyto" : "sspflyfrom"),
                           QString::fromLatin1(texts.header),
                           destination ? QString()
                                       : QStringLiteral("Click here to goto the departure runway"),
                           40, 40, destination ? 2400 : Inner, 270);
    // The destination header is cut to 2400 to make room: it ends at 2440, and the Find button
    // runs from 2480 to 2950, the right edge of the inner width.
    if (destination) {
        *extraButton = placeButton(
            panel, QStringLiteral("cmdfind"), QStringLiteral("&Find"),
            QStringLiteral("Find destinations based on a criteria, Right-click to re-do last."),
            2480, 40, 470, 300);
    }
    // Both options get the same parent, which makes Qt's radio buttons exclude each other; moving
    // one to another parent would let both be checked.
    p.optdatalocation =
        placeOption(panel, named("optdatalocation", end),
                    QStringLiteral("Set Location From Database"), 40, 340, Inner, Row);
    p.optmanlocation = placeOption(panel, named("optmanlocation", end),
                                   QStringLiteral("Set Location Manually"), 40, 560, Inner, Row);
    // The panel starts in database mode, which agrees with the disabled coordinate fields further
    // down. No handler is connected yet, so this only sets the state.
    p.optdatalocation->setChecked(true);

    // Beneath the lists, revealed in manual mode.
    if (destination) {
        // Label18 numbers its ends the other way round, 0 for the destination and 1 for the
        // departure, so named() cannot be used for it.
        p.Label18 = placeLabel(panel, indexedName("Label18", 0),
                               QStringLiteral("Now in manual mode"), 40, 1000, Inner, Row);
    } else {
        *extraButton = placeButton(panel, QStringLiteral("cmdgetposition"),
                                   QStringLiteral("Get position from Flight Sim 98"), QString(), 40,
                                   800, Inner, 300);
        p.Label18 = placeLabel(panel, indexedName("Label18", 1),
                               QStringLiteral("Now in manual mode"), 40, 1160, Inner, Row);
    }
    p.Label18->setAlignment(Qt::AlignCenter);
    // Must be created after the manual-mode controls, because later siblings are stacked on top.
    // It spans 800 to 1420 and so covers the label and, on the departure side, the position
    // button, until it is hidden.
    p.piclocation = placePanel(panel, named("piclocation", end), 40, 800, Inner, 620);
    // Without a filled background the manual-mode controls beneath would show through between the
    // lists.
    p.piclocation->setAutoFillBackground(true);
    p.cboareas = placeList(p.piclocation, named("cboareas", end),
                           QString::fromLatin1(texts.areasTip), 0, 0, Inner, 315);
    p.cbolocations = placeList(p.piclocation, named("cbolocations", end),
                               QString::fromLatin1(texts.locationsTip), 0, 330, Inner, 290);

    p.lblposition = placeLabel(panel, named("lblposition", end),
                               QStringLiteral("Airport latitude/longitude"), 40, 1480, 2300, Row);
    p.ribposition = placeButton(panel, named("ribposition", end), QStringLiteral("Rwy"),
                                QStringLiteral("Press down for the selected runway's position"),
                                2380, 1450, 570, 260);
    // Checkable, so the button stays down and its state can be read between clicks.
    p.ribposition->setCheckable(true);

    p.piclonglat = placePanel(panel, named("piclonglat", end), 40, 1740, Inner, 830);
    const CoordinateRow lat =
        placeCoordinateRow(p.piclonglat, end, true, QString::fromLatin1(texts.latitudeTip), 0);
    const CoordinateRow lon =
        placeCoordinateRow(p.piclonglat, end, false, QString::fromLatin1(texts.longitudeTip), 420);
    // The row's general names are mapped to the panel's own members here. The two axes have the
    // same types, so the compiler will not notice a latitude widget assigned to a longitude
    // member.
    p.cmdnorthsouth = lat.button;
    p.lblnorthsouth = lat.letter;
    p.lblnorthsouthd = lat.degrees;
    p.lblnorthsouthm = lat.minutes;
    p.lblnorthsouths = lat.hundredths;
    p.scrnorthsouthh = lat.degreesBar;
    p.scrnorthsouthm = lat.minutesBar;
    p.scrnorthsouths = lat.hundredthsBar;
    p.cmdwesteast = lon.button;
    p.lblwesteast = lon.letter;
    p.lblwesteastd = lon.degrees;
    p.lblwesteastm = lon.minutes;
    p.lblwesteasts = lon.hundredths;
    p.scrwesteasth = lon.degreesBar;
    p.scrwesteastm = lon.minutesBar;
    p.scrwesteasts = lon.hundredthsBar;
    // Disabling the container disables every button and bar in it at once, so position entry is
    // closed while the database option is chosen.
    p.piclonglat->setEnabled(false);

    // Placed on the panel and not in frmairport, so the elevation does not depend on whether the
    // airport details are shown.
    p.lblrunwayelev = placeDetail(panel, "Elevation (Feet):-", named("lblrunwayelev", end), 40,
                                  2590, CaptionWidth, ValueWidth);

    p.frmairport = placePanel(panel, named("frmairport", end), 40, 2820, Inner, 1560);
    // Positions from here on are relative to frmairport, so they start again at 0.
    QWidget *airport = p.frmairport;
    p.lblcontrol = placeDetail(airport, "Control Tower:-", named("lblcontrol", end), 0, 0,
                               CaptionWidth, ValueWidth);
    p.lblfuel = placeDetail(airport, "Airport Has Fuel:-", named("lblfuel", end), 0, 220,
                            CaptionWidth, ValueWidth);
    placeLabel(airport, QString(), QStringLiteral("Runway Number:-"), 0, 470, CaptionWidth, Row);
    p.cborunways =
        placeList(airport, named("cborunways", end),
                  QStringLiteral("List of runways at this airport that meet the current criteria"),
                  CaptionWidth, 440, 860, 270);
    // The list ends at 1400 + 860 = 2260 on both ends, and only the destination fills the rest of
    // the row. The button must be checkable, since the main screen listens to its toggled signal,
    // which other buttons do not emit.
    if (destination) {
        *runwayLimit =
            placeButton(airport, indexedName("ribrunwaylimit", 1), QStringLiteral("Limit"),
                        QStringLiteral("Press down to limit runway selection to the criteria"),
                        2300, 440, 610, 270);
        (*runwayLimit)->setCheckable(true);
    }
    p.lblrunwayhead = placeDetail(airport, "Runway Heading:-", named("lblrunwayhead", end), 0, 730,
                                  CaptionWidth, ValueWidth);
    p.lblrunwaytype = placeDetail(airport, "Runway Type:-", named("lblrunwaytype", end), 0, 940,
                                  CaptionWidth, ValueWidth);
    p.lblrunwaylength = placeDetail(airport, "Runway Length:-", named("lblrunwaylength", end), 0,
                                    1150, CaptionWidth, ValueWidth);
    p.lblrunwayils = placeDetail(airport, "Runway ILS:-", named("lblrunwayils", end), 0, 1360,
                                 CaptionWidth, ValueWidth);
    p.lblairportvor = placeLabel(panel, named("lblairportvor", end), QString(), 0, 0, 10, 10);
    // Kept out of sight and used as a holder of text. An explicitly hidden child stays hidden when
    // its parent is shown.
    p.lblairportvor->hide();
    return p;
}

// placeTexts() compares the position label with this exact text, so code that clears a panel must
// take the wording from here and not type it again.
QString noPositionText()
{
    return QStringLiteral("Latitude/longitude to be selected");
}

// Takes a snapshot of the displayed texts without parsing them. The id comes from the caller
// because no control of the panel holds it.
RoutePlaceTexts RoutePanel::placeTexts(int locid) const
{
    RoutePlaceTexts place;
    place.locid = locid;
    place.area = cboareas->currentText();
    place.name = cbolocations->currentText();
    place.fromStore = optdatalocation->isChecked();
    place.runway = cborunways->currentText();
    // Any text other than the cleared one counts as a position.
    place.positioned = lblposition->text() != noPositionText();
    place.latitude = {lblnorthsouth->text(), lblnorthsouthd->text(), lblnorthsouthm->text(),
                      lblnorthsouths->text()};
    place.longitude = {lblwesteast->text(), lblwesteastd->text(), lblwesteastm->text(),
                       lblwesteasts->text()};
    place.elevation = lblrunwayelev->text();
    return place;
}
