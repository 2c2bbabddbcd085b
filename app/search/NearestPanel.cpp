// SPDX-License-Identifier: GPL-3.0-or-later
#include "NearestPanel.h"

#include "glidepane/Glidepane.h"
#include "glidepane/Twips.h"
#include "kit/Controls.h"
#include "kit/ControlTag.h"
#include "kit/MessageBox.h"
#include "kit/Twips.h"
#include "nav/Coordinates.h"
#include "SearchControls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// Shows the places nearest the departure in a scrolling list and makes the chosen one the
// destination. findnearest() takes candidate ids, measures from the coordinates on the main
// screen, fills the rows by distance and opens the list; a click or Enter then leads through
// nearestclicked() to makedest. The rows are built once and reused, showing shortened text while
// their tags keep the full area and name. The shared nearestpending mark is set by a search and
// decides whether closing the list puts the earlier destination back.
const quint32 ListGrey = 0x00C0C0C0;
const double RowTop = 48;
// Row k starts at 48 + 336 * (k - 1), which leaves a gap of 36 between rows. Row 25 starts at 8112
// and ends at 8412, inside the 8436 height of the frame that holds the rows.
const double RowPitch = 336;
const double RowButtonHeight = 300;
const qsizetype AreaShown = 20;
const qsizetype NameShown = 45;

// Used when a row is chosen. Closing the list asks priorDestinationQuestion() instead, because
// there a No blanks the destination rather than keeping it.
const QString ChosenOutside =
    QStringLiteral("This location falls outside the specified criteria.  Please click Yes to make "
                   "it the destination anyway or click No to keep the current destination.");

// Row buttons start without keyboard focus; findnearest() gives it to the name button of each row
// it fills.
QPushButton *rowButton(QWidget *parent, const QString &name, double left, double top, double width)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    uictl::Twips::setGeometry(button, QRectF(left, top, width, RowButtonHeight));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.8);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    setBackColour(button, QColor(0xC0, 0xC0, 0xC0));
    return button;
}

QLabel *swatch(QWidget *parent, const QString &name, const QColor &colour, double left, double top)
{
    QLabel *box = placeLabel(parent, name, QString(), left, top, 240, 240);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackColour(box, colour);
    return box;
}

} // namespace

QString priorDestinationQuestion()
{
    return QStringLiteral(
        "The selected destination prior to this criteria search falls outside the newly "
        "specified criteria.  Please click Yes to keep it as the destination anyway or click No.  "
        "Clicking no will blank the destination.");
}

NearestPanel::NearestPanel(SearchView view)
    : QObject(view.screen)
    , m_view(std::move(view))
{
    build();
}

void NearestPanel::build()
{
    QFrame *panel = placePanel(m_view.screen, QStringLiteral("picnearest"), 6, 24, 6684, 5292);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    m_picnearest = panel;
    placeHeading(panel, QStringLiteral("lblnearesttitle"),
                 QStringLiteral("The nearest twenty-five that match the criteria"), 60, 60, 6564,
                 330);
    // The headings add the rows' own column offsets, 0, 1728 and 5376, to the pane's left edge, so
    // a changed column must be changed in both places.
    const double paneLeft = 96;
    const double paneTop = 780;
    placeHeading(panel, QStringLiteral("lblnearestarea"), QStringLiteral("Area"), paneLeft, 450,
                 1692, 300);
    placeHeading(panel, QStringLiteral("lblnearestname"), QStringLiteral("Sub area and location"),
                 paneLeft + 1728, 450, 3612, 300);
    placeHeading(panel, QStringLiteral("lblnearestmiles"), QStringLiteral("Miles"), paneLeft + 5376,
                 450, 876, 300);

    m_sfrmnearest = new Glidepane(panel);
    m_sfrmnearest->setObjectName(QStringLiteral("sfrmnearest"));
    m_sfrmnearest->setProperty(DesignedProperty, true);
    m_sfrmnearest->setGeometry(twipsRect(paneLeft, paneTop, 6492, 3132));
    m_sfrmnearest->setBackColor(ListGrey);
    m_sfrmnearest->setMax(6000);
    m_sfrmnearest->setSmallChange(150);
    m_sfrmnearest->setScrollBarWidth(40);
    m_sfrmnearest->setBottomOffset(50);
    m_sfrmnearest->setScrollToLast(true);
    m_sfrmnearest->setToolTip(QStringLiteral("Use scroll bar to see more locations"));

    // The rows are placed by the scrolling frame, not by the screen's rescaling.
    auto *picscroll = new QFrame(m_sfrmnearest);
    picscroll->setObjectName(QStringLiteral("picscroll"));
    picscroll->setFrameStyle(QFrame::NoFrame);
    uictl::Twips::setGeometry(picscroll, QRectF(0, -90, 6260, 8436));
    // k counts from 1 in the object names and in nearestclicked(), while m_rows counts from 0. All
    // three buttons of a row choose the same place.
    for (int k = 1; k <= NearestCount; ++k) {
        const double top = RowTop + RowPitch * (k - 1);
        Row &row = m_rows[static_cast<size_t>(k - 1)];
        row.area = rowButton(picscroll, indexedName("sspneararea", k), 0, top, 1692);
        row.name = rowButton(picscroll, indexedName("cmdnearest", k), 1728, top, 3612);
        row.miles = rowButton(picscroll, indexedName("sspnearval", k), 5376, top, 876);
        for (QPushButton *button : {row.area, row.name, row.miles})
            connect(button, &QPushButton::clicked, this, [this, k] { nearestclicked(k); });
        // From the keyboard a row is its name: Tab and the arrows go from row to row,
        // Enter or Space chooses one.
        row.name->installEventFilter(this);
    }

    const double keyTop = 4080;
    swatch(panel, QStringLiteral("shpairportkey"), placecolour::Airport, 300, keyTop);
    placeLabel(panel, QStringLiteral("lblairportkey"), QStringLiteral("  = Airport locations"), 560,
               keyTop, 2400, 240);
    swatch(panel, QStringLiteral("shpotherkey"), placecolour::OtherPlace, 300, keyTop + 360);
    placeLabel(panel, QStringLiteral("lblotherkey"), QStringLiteral("  = Non-airport locations"),
               560, keyTop + 360, 2400, 240);
    m_cmdhidenearest = placeButton(panel, QStringLiteral("cmdhidenearest"), QString(),
                                   QStringLiteral("Remove this dialog box"), 5820, 4140, 600, 540);
    m_cmdhidenearest->setIcon(m_view.screen->style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_cmdhidenearest->setIconSize(QSize(twips(360), twips(360)));
    connect(m_cmdhidenearest, &QPushButton::clicked, this, &NearestPanel::cmdhidenearest_Click);
    panel->hide();
}

// A new search may fill fewer rows than the last one, so all are blanked first. Empty text makes
// nearestclicked() ignore a row, and the lack of focus keeps it out of the Tab order and out of
// focusRow()'s reach.
void NearestPanel::clearRows()
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const Row &row : m_rows) {
        for (QPushButton *button : {row.area, row.name, row.miles}) {
            button->setText(QString());
            button->setProperty(TagProperty, QString());
            setBackColour(button, face);
        }
        row.name->setFocusPolicy(Qt::NoFocus);
    }
}

// Doesn't record the current destination itself: priordestarea and priordestname must already hold
// it, since closing the list restores from them.
void NearestPanel::findnearest(const std::vector<int> &candidateids)
{
    m_view.state->nearestpending = true;
    // The reference point is the departure as the main screen shows it.
    const RoutePlaceTexts from = m_view.departurePlace();
    const MinuteCoordinate longitude = MinuteCoordinate::fromTexts(
        from.longitude[0], from.longitude[1], from.longitude[2], from.longitude[3]);
    const MinuteCoordinate latitude = MinuteCoordinate::fromTexts(
        from.latitude[0], from.latitude[1], from.latitude[2], from.latitude[3]);
    // The search takes both angles in radians, hence the division.
    const double lon0 = longitude.signedDegrees(hemisphere::West) / DegreesPerRadian573;
    const double lat0 = latitude.signedDegrees(hemisphere::South) / DegreesPerRadian573;

    const LocationCache &cache = *m_view.cache;
    const std::vector<NearestSlot> ordered =
        nearestInOrder(findNearestSlots(cache, candidateids, lon0, lat0));
    clearRows();
    m_shownlocids.clear();
    // Each slot is written to the row of the same position, so there must never be more slots than
    // rows.
    for (size_t r = 0; r < ordered.size(); ++r) {
        // A slot's row counts from 1, so row 1 is element 0 of the cache.
        const CachedLocation &place =
            cache.locationcache()[static_cast<size_t>(ordered[r].row - 1)];
        m_shownlocids.push_back(place.locid);
        const Row &row = m_rows[r];
        // The tag keeps the whole area because the visible text may be cut, and makedest() needs
        // the full one; the name is handled alike.
        row.area->setProperty(TagProperty, place.area);
        row.area->setText(cutText(place.area, AreaShown));
        row.name->setProperty(TagProperty, place.Name);
        row.name->setText(cutText(place.Name, NameShown));
        row.miles->setText(nearestDistanceText(ordered[r].distance));
        for (QPushButton *button : {row.area, row.name, row.miles})
            setBackColour(button, placeColour(place.isairport));
        row.name->setFocusPolicy(Qt::TabFocus);
    }
    showList();
}

// With no matches row 1 can't take focus, so the list opens blank and the focus is left where it
// was.
void NearestPanel::showList()
{
    m_picnearest->raise();
    m_picnearest->show();
    focusRow(1);
}

// Refuses numbers beyond either end and blank rows. Rows are filled from the top, so with seven
// matches Down on row 7 asks for row 8, is refused, and the focus stays.
bool NearestPanel::focusRow(int k)
{
    if (k < 1 || k > NearestCount)
        return false;
    QPushButton *name = cmdnearest(k);
    if (name->focusPolicy() == Qt::NoFocus)
        return false;
    name->setFocus(Qt::TabFocusReason);
    return true;
}

// Returning true keeps Enter and the arrows from the button's own handling, even when the focus
// can't move further. Space is passed on, and the button turns it into a click that reaches
// nearestclicked() through the signal.
bool NearestPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    int k = 1;
    while (k <= NearestCount && cmdnearest(k) != watched)
        ++k;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        nearestclicked(k);
        return true;
    case Qt::Key_Up:
        focusRow(k - 1);
        return true;
    case Qt::Key_Down:
        focusRow(k + 1);
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void NearestPanel::nearestclicked(int k)
{
    if (k < 1 || k > NearestCount)
        return;
    const Row &row = m_rows[static_cast<size_t>(k - 1)];
    if (row.name->text().isEmpty())
        return;
    WaitScope wait(m_view.screen);
    m_view.state->priordestarea = row.area->property(TagProperty).toString();
    m_view.state->priordestname = row.name->property(TagProperty).toString();
    // Preset so that only a Cancel recorded during makedest() keeps the list open.
    m_view.state->lastanswer = boxanswer::Yes;
    m_view.makedest(m_view.state->priordestarea, m_view.state->priordestname, ChosenOutside);
    if (m_view.state->lastanswer != boxanswer::Cancel) {
        m_picnearest->hide();
        m_view.picmain->setEnabled(true);
    }
    m_view.calculate();
    // The choice has been dealt with, so closing the list later won't call makedest() again.
    m_view.state->nearestpending = false;
}

// After a search with no choice made, closing also restores the earlier destination. When the list
// was merely reopened with nothing pending, it only closes.
void NearestPanel::cmdhidenearest_Click()
{
    m_picnearest->hide();
    m_view.picmain->setEnabled(true);
    if (m_view.state->nearestpending) {
        // Put back the destination that was current before the search.
        m_view.makedest(m_view.state->priordestarea, m_view.state->priordestname,
                        priorDestinationQuestion());
    }
    m_view.state->nearestpending = false;
}

// Ids in row order, or none while the list is out of view, though the stored ids are kept for when
// it is shown again.
std::vector<int> NearestPanel::shownlocids() const
{
    return m_picnearest->isVisible() ? m_shownlocids : std::vector<int>();
}

// Shows the rows as the last search left them; nothing is measured again, even if the departure
// has changed since.
void NearestPanel::cmdshownearest_Click()
{
    m_view.picmain->setEnabled(false);
    showList();
}
