// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance screen's window: its controls and their places, rescaling,
// the tips buttons, the position from the simulator, and leaving the screen.
#include "fomadd.h"

#include "hintlatch/Hintlatch.h"
#include "kit/Controls.h"
#include "kit/fomprogress.h"
#include "kit/MessageBox.h"
#include "kit/Twips.h"
#include "MaskedField.h"
#include "SimbridgeControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <cmath>

namespace {

// Places and sizes in this file are in twips. At 15 to the pixel, 4716 makes the 314 pixels
// mentioned at titleWidth().
const double DesignWidth = 4716;
const double DesignHeight = 4092;
const double RowHeight = 270;

const QColor Grey(0xC0, 0xC0, 0xC0);
const QColor Yellow(0xFF, 0xFF, 0xC0);   // the required fields
const QColor PaleBlue(0xC0, 0xFF, 0xFF); // the airport's optional fields
const QColor EditColour(0xF0, 0x40, 0x63);

struct FieldDesign
{
    // One number ties a field together: its slot in m_mskfield and m_fieldlabel, its row in the
    // places table of buildFields(), and its object name. 10, 11, 12 and 14 have no field, so
    // mskfield(15) is the elevation and not the twelfth entry.
    int index;
    const char *mask;
    const char *tip;
    const char *label;
};

// The location fields, each with its mask, tooltip and label.
const FieldDesign LocationFields[] = {
    {0, "", "", "Area:-"},
    {1, "", "", "Name:-"},
    {2, ">?", "Use the format (N) or (S)", "Latitude (N/S) :-"},
    {3, "###", "Use the format (###)", "Degrees :-"},
    {4, "##", "Use the format (##)", "Minutes :-"},
    {5, "##", "Use the format (##)", "Hundreds of minutes :-"},
    {6, ">?", "Use the format (W) or (E)", "Longitude (W/E) :-"},
    {7, "###", "Use the format (###)", "Degrees :-"},
    {8, "##", "Use the format (##)", "Minutes :-"},
    {9, "##", "Use the format (##)", "Hundreds of minutes :-"},
    {13, "###.###", "Use the format (###.###)", "Control tower freq :-"},
    {15, "#####", "Use the format (#####)", "Evelation in feet :-"},
};

// Black is set for the disabled state too, because the fields in Picture1 are disabled with their
// panel and would otherwise take the window's dimmed text colour.
void colourField(QWidget *field, const QColor &colour)
{
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, colour);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    field->setPalette(colours);
}

MaskedField *placeField(QWidget *parent, const QString &name, const QString &mask,
                        const QString &tip, double left, double top, double width)
{
    auto *field = new MaskedField(parent);
    field->setObjectName(name);
    field->setProperty(DesignedProperty, true);
    // Rows in the position panel lie 270 twips apart (30, 300, 570 and on), so taking 15 off the
    // height leaves a gap between neighbours.
    field->setGeometry(twipsRect(left, top, width, RowHeight - 15));
    field->setMask(mask);
    field->setToolTip(tip);
    return field;
}

QCheckBox *placeCheck(QWidget *parent, const QString &name, const QString &caption, double left,
                      double top, double width)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    check->setProperty(DesignedProperty, true);
    check->setLayoutDirection(Qt::RightToLeft); // caption before the box
    check->setGeometry(twipsRect(left, top, width, RowHeight - 15));
    return check;
}

// The width a window needs for the window manager to show its whole title: the
// design's 314 pixels cut it under a usual desktop theme. The controls scale
// with the window, so it only grows wider.
int titleWidth(const QString &title)
{
    // Bold text runs wider, so measuring in bold keeps the result large enough for a title bar
    // that draws its title that way.
    QFont font = QApplication::font();
    font.setBold(true);
    // Room for the window's icon on one side, the buttons a window manager
    // may add whatever the window asks on the other, and the padding.
    const int frame = 120;
    return QFontMetrics(font).horizontalAdvance(title) + frame;
}

} // namespace

// The order matters: the panels and controls are built first, and setbrowsing() and
// chkairport_Change() run last, when everything they may touch exists. The window gets the wider
// of the design's width and the title's.
fomadd::fomadd(MaintenanceTargets targets, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_targets(std::move(targets))
{
    setObjectName(QStringLiteral("fomadd"));
    setWindowTitle(QStringLiteral("'Navoria' - (Database Maintenance)"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Grey);
    // Captions inside a disabled group stay readable, only dimmed.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    setPalette(colours);
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(std::max(twips(DesignWidth), titleWidth(windowTitle())), twips(DesignHeight));

    m_picmain = placePanel(this, QStringLiteral("picmain"), 0, 0, DesignWidth, DesignHeight);
    buildFields();
    buildButtons();
    buildRunwayPanel();
    // Made after picmain and so stacked above it, this panel covers the whole window. It stays
    // hidden except while resizeEvent() moves the controls beneath it.
    m_picresize = placePanel(this, QStringLiteral("picresize"), 0, 0, DesignWidth, DesignHeight);
    m_picresize->setAutoFillBackground(true);
    m_picresize->hide();
    setbrowsing(true);
    chkairport_Change();
}

QLabel *fomadd::fieldLabel(QWidget *parent, const QString &text, double left, double top,
                           double width)
{
    QLabel *label = placeLabel(parent, QString(), text, left, top, width, RowHeight - 15);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void fomadd::buildFields()
{
    QFrame *fields = placePanel(m_picmain, QStringLiteral("picfields"), 60, 60, 4596, 2740);
    fields->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_picfields = fields;

    // Where each field sits: the area and name at the top, the position in two
    // columns below, the airport's own fields under those.
    struct Place
    {
        QWidget *parent;
        double labelLeft, labelWidth, top, fieldWidth;
    };
    const double left = 0, right = 2300, labelWidth = 1700, column = 540;
    m_Picture1 = placePanel(m_picfields, QStringLiteral("Picture1"), 0, 1080, 4596, 1660);
    // Looked up by field number, not by position in LocationFields, so the empty entries must stay
    // to keep 13 and 15 in their slots. The loop below never reads them, as no field design
    // carries their numbers.
    const Place places[LocationFieldCount] = {
        {m_picfields, 0, 700, 60, 1700},
        {m_picfields, 0, 700, 390, 3800},
        {m_Picture1, left, labelWidth, 30, column},
        {m_Picture1, left, labelWidth, 300, column},
        {m_Picture1, left, labelWidth, 570, column},
        {m_Picture1, left, labelWidth, 840, column},
        {m_Picture1, right, labelWidth, 30, column},
        {m_Picture1, right, labelWidth, 300, column},
        {m_Picture1, right, labelWidth, 570, column},
        {m_Picture1, right, labelWidth, 840, column},
        {},
        {},
        {},
        {m_Picture1, left, labelWidth - 160, 1110, column + 170},
        {},
        {m_Picture1, right, labelWidth, 1110, column},
    };
    for (const FieldDesign &design : LocationFields) {
        const Place &p = places[design.index];
        m_fieldlabel[static_cast<size_t>(design.index)] = fieldLabel(
            p.parent, QString::fromLatin1(design.label), p.labelLeft, p.top, p.labelWidth);
        // The field starts 20 twips after its label. In the right column that is 2300 + 1700 + 20
        // = 4020, and a width of 540 ends it at 4560, inside the panel's 4596. The tower frequency
        // has a label 160 narrower to make room for its longer field, which ends at 2270, short of
        // the right column.
        MaskedField *field = placeField(
            p.parent, indexedName("mskfield", design.index), QString::fromLatin1(design.mask),
            QString::fromLatin1(design.tip), p.labelLeft + p.labelWidth + 20, p.top, p.fieldWidth);
        colourField(field, design.index <= 9 ? Yellow : PaleBlue);
        m_mskfield[static_cast<size_t>(design.index)] = field;
    }
    m_cbocurrareas = placeList(
        m_picfields, QStringLiteral("cbocurrareas"),
        QStringLiteral(
            "Selects an existing area and inserts that area into the 'Area' field below."),
        2500, 60, 2036, RowHeight);
    m_cbocurrareas->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to the list as a
    // new area.
    m_cbocurrareas->setInsertPolicy(QComboBox::NoInsert);
    // The activated signal comes only from a choice by the user, so filling the list or changing
    // its selection from code does not run the handler.
    connect(m_cbocurrareas, &QComboBox::activated, this, &fomadd::cbocurrareas_Click);
    // The list only offers choices: what is typed into its box goes again.
    connect(m_cbocurrareas->lineEdit(), &QLineEdit::textEdited, m_cbocurrareas,
            &QComboBox::clearEditText);

    QPushButton *position = placeButton(
        m_picfields, QStringLiteral("cmdposition"),
        QStringLiteral("Get the current position from Flight Simulator 98"),
        QStringLiteral("Insert current longitude and latitude from Flight Sim into this location"),
        60, 720, 4476, 300);
    connect(position, &QPushButton::clicked, this, &fomadd::cmdposition_Click);

    m_chkairport =
        placeCheck(m_Picture1, indexedName("chkFields", 2),
                   QStringLiteral("Location is an airport :-"), left, 1380, labelWidth + 260);
    m_chkfuel = placeCheck(m_Picture1, indexedName("chkFields", 17), QString(),
                           right + labelWidth + 20, 1380, 400);
    m_lblfuel =
        fieldLabel(m_Picture1, QStringLiteral("Airport has fuel :-"), right, 1380, labelWidth);
    // This box and the id label below get no visible place, yet they exist as controls, and
    // chkFields(1) still returns the box.
    m_chkactive = placeCheck(m_Picture1, indexedName("chkFields", 1), QString(), 0, 0, 300);
    m_chkactive->hide();
    m_lblid = placeLabel(m_Picture1, QStringLiteral("lblid"), QString(), 0, 0, 300, 240);
    m_lblid->hide();
    connect(m_chkairport, &QCheckBox::toggled, this, [this] { chkairport_Change(); });
    // Disabling the panel disables all its children at once: the position fields, tower frequency,
    // elevation and check boxes. The area, the name and the position button are children of
    // picfields and are not affected.
    m_Picture1->setEnabled(false);
}

void fomadd::buildButtons()
{
    // The handlers are member functions without arguments. A button whose handler needs one has a
    // null entry here and is connected separately below.
    struct Button
    {
        const char *name;
        const char *caption;
        const char *tip;
        double left, top, width;
        void (fomadd::*handler)();
    };
    const double first = 2860, second = 3220, height = 330;
    // "cmdrunways(0)" and "cmdloctype(1)" have the same place and size, so they cover each other
    // and only one of them can be in use at a time.
    const Button buttons[] = {
        {"cmdAdd", "&Add", "Add a new location", 60, first, 1100, &fomadd::cmdAdd_Click},
        {"cmdDelete", "&Delete", "Delete this location and any runway link to it", 1200, first,
         1100, &fomadd::cmdDelete_Click},
        {"cmdRefresh", "&Refresh", "Reorganise the database", 2340, first, 1100,
         &fomadd::cmdRefresh_Click},
        {"cmdUpdate", "&Update", "Update this location", 3480, first, 1176,
         &fomadd::cmdUpdate_Click},
        {"cmdrunways(0)", "Show Runways", "Display the runways for this airport", 60, second, 1500,
         nullptr},
        {"cmdloctype(1)", "Edit Location", "", 60, second, 1500, &fomadd::cmdloctype_Click},
        {"cmdClose", "&Hide Me", "Hide this window in the system tray", 1620, second, 1500,
         &fomadd::cmdClose_Click},
        {"cmdback", "&Go Back", "Go to the main screen", 3180, second, 1476,
         &fomadd::cmdback_Click},
    };
    for (const Button &b : buttons) {
        QPushButton *button =
            placeButton(m_picmain, QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                        QString::fromLatin1(b.tip), b.left, b.top, b.width, height);
        if (b.handler)
            connect(button, &QPushButton::clicked, this, b.handler);
    }
    // Found by its object name, so this must follow the loop that creates the buttons, and the
    // name must match the table exactly, as the result is used without a null test.
    QPushButton *edit = button(QStringLiteral("cmdloctype(1)"));
    edit->setAutoFillBackground(true);
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Button, EditColour);
    edit->setPalette(colours);
    connect(button(QStringLiteral("cmdrunways(0)")), &QPushButton::clicked, this,
            [this] { cmdrunways_Click(0); });

    m_scrlocation =
        placeScrollBar(m_picmain, QStringLiteral("scrlocation"), 1, 60, 3600, 4596, 240);
    // Positions count from 1, in step with showrecord(1) in load().
    m_scrlocation->setMinimum(1);
    m_scrlocation->setPageStep(100);
    m_scrlocation->setSingleStep(1);
    // With tracking on, the value changes while the thumb is dragged, so records go by during the
    // drag and not only on release.
    m_scrlocation->setTracking(true);
    // Home, End, Page Up and Down and the arrows page through the records.
    m_scrlocation->setFocusPolicy(Qt::StrongFocus);
    m_scrlocation->installEventFilter(this);
    // Connected after the range is set, because raising the minimum can itself change the value
    // and would run the handler while the window is still being built.
    connect(m_scrlocation, &QScrollBar::valueChanged, this, &fomadd::scrlocation_Change);
    m_lbllocpos =
        placeLabel(m_picmain, QStringLiteral("lbllocpos"), QString(), 1000, 3870, 3600, 210);

    // Both buttons lie on the same spot and the upper one takes the clicks. Button 1 is raised at
    // the start, and cmdtips_Click() then swaps them.
    for (int i = 0; i < 2; ++i) {
        QPushButton *tips = placeButton(m_picmain, indexedName("cmdtips", i), QString(), QString(),
                                        60, 3860, 240, 220);
        tips->setIcon(style()->standardIcon(i == 1 ? QStyle::SP_MessageBoxQuestion
                                                   : QStyle::SP_DialogNoButton));
        m_cmdtips[static_cast<size_t>(i)] = tips;
        connect(tips, &QPushButton::clicked, this, [this, i] { cmdtips_Click(i); });
    }
    m_cmdtips[1]->raise();
    placeLabel(m_picmain, QStringLiteral("lbltips"), QStringLiteral("See tips"), 340, 3880, 600,
               200);
    m_tpsadd = new Hintlatch(m_picmain);
    m_tpsadd->setObjectName(QStringLiteral("tpsadd"));
    m_tpsadd->hide();
}

// Takes the number in the control's object name, not a position. A number without a box gives
// null, so callers must pass 1, 2 or 17 or test the result.
QCheckBox *fomadd::chkFields(int index) const
{
    switch (index) {
    case 1:
        return m_chkactive;
    case 2:
        return m_chkairport;
    case 17:
        return m_chkfuel;
    default:
        return nullptr;
    }
}

QPushButton *fomadd::button(const QString &name) const
{
    // Searches children at every depth and gives null for an unknown name, so renaming a button in
    // buildButtons() also means changing each place that asks for it here.
    return findChild<QPushButton *>(name);
}

void fomadd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The places must be recorded before the first scaling moves anything, since that recording is
    // what the scaling has to go by. load() makes the same test, so whichever runs first records
    // and the other skips it.
    if (!m_designlayout.recorded())
        m_designlayout.record(this, ScaledControls);
    // The cover is raised and shown only for the time of the scaling, so the controls are not seen
    // moving one by one.
    m_picresize->raise();
    m_picresize->show();
    m_designlayout.scale(this);
    m_picresize->hide();
    update();
}

// Prepares the window for use: it opens the store, then fills the list and the areas, then shows
// the first record. When the store cannot be opened it returns false before any of these are
// filled, though the highest id and the working folder have already been set.
bool fomadd::load(int highestLocId, QString *error)
{
    m_highestlocid = highestLocId;
    const ProgramFlags *flags = m_targets.flags;
    // This changes the folder of the whole process, so relative paths used elsewhere follow it
    // too. Without flags the folder stays as it is, and the fallback store name is looked up
    // there.
    if (flags)
        QDir::setCurrent(flags->programfolder);
    if (!m_store.open(flags ? flags->locationstore() : QStringLiteral("Locations.mdb"), error))
        return false;
    // Must follow a successful open, because the stamp from loading is compared with the state the
    // store had when opened here.
    if (m_targets.loadedStamp)
        m_store.changedSince(m_targets.loadedStamp());
    if (!m_designlayout.recorded())
        m_designlayout.record(this, ScaledControls);
    // The layout is recorded before this call, which may move or resize the window.
    placeTopmostCentred(this);
    openlist(false);
    fillcurrareas();
    showrecord(1);
    return true;
}

void fomadd::cmdtips_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    const bool see = index == 0;
    // The button just clicked gives way to its twin: 0 switches the tips on and brings up 1, while
    // 1 switches them off and brings up 0. Any other index has been turned away above.
    m_cmdtips[see ? 1 : 0]->raise();
    m_tpsadd->setSeeControlsTips(see);
}

namespace {

// The whole part of a non-negative value. A value a hair below a whole number
// through binary rounding (151.175 gives 10.49999... minutes) counts as that number.
int cut(double value)
{
    return static_cast<int>(std::floor(value + 1e-7));
}

struct Split
{
    int degrees, minutes, hundredths;
};

// Drops the sign, which putlat() and putlon() turn into a letter, and cuts rather than rounds. For
// -33.5125 the degrees are 33, the rest gives 60 * 0.5125 = 30.75 minutes, and so the result is
// 33, 30 and 75.
Split splitDegrees(double value)
{
    const double a = std::fabs(value);
    const int degrees = cut(a);
    const double minutes = 60.0 * (a - degrees);
    const int wholeMinutes = cut(minutes);
    const int hundredths = std::max(0, cut(100.0 * (minutes - wholeMinutes)));
    return {degrees, std::max(0, wholeMinutes), std::min(hundredths, 99)};
}

} // namespace

void fomadd::putlat(double latitude)
{
    // -33.5125 fills the four fields with S, 33, 30 and 75. Zero counts as north, since only a
    // value below zero gives S.
    const Split s = splitDegrees(latitude);
    mskfield(2)->setText(latitude < 0 ? QStringLiteral("S") : QStringLiteral("N"));
    mskfield(3)->setText(QString::number(s.degrees));
    mskfield(4)->setText(QString::number(s.minutes));
    mskfield(5)->setText(QString::number(s.hundredths));
}

void fomadd::putlon(double longitude)
{
    // Works as putlat() does, on fields 6 to 9: 151.175 gives E, 151, 10 and 50, and zero counts
    // as east.
    const Split s = splitDegrees(longitude);
    mskfield(6)->setText(longitude < 0 ? QStringLiteral("W") : QStringLiteral("E"));
    mskfield(7)->setText(QString::number(s.degrees));
    mskfield(8)->setText(QString::number(s.minutes));
    mskfield(9)->setText(QString::number(s.hundredths));
}

void fomadd::cmdposition_Click()
{
    SimbridgeControl *link = m_targets.link;
    // Without a link to the simulator the click does nothing and the fields keep their text.
    if (!link)
        return;
    // All three values are read before any field is written. The altitude goes into the elevation
    // field as a whole number; nothing is saved here.
    const double latitude = link->FS98PlaneLatitude();
    const double longitude = link->FS98PlaneLongitude();
    const qint32 altitude = link->FS98PlaneAltitude();
    mskfield(15)->setText(QString::number(altitude));
    putlat(latitude);
    putlon(longitude);
}

// The form has no close or minimise button, but some window managers offer
// both whatever a window asks (openbox does). A close request (its button,
// Alt+F4) while browsing goes back to the main screen as Go Back does, so a
// Navoria window stays in sight; while adding or editing it is refused, as Go
// Back is.
void fomadd::closeEvent(QCloseEvent *event)
{
    // Ignored in both cases, so Qt never closes the window itself; when leaving is allowed,
    // cmdback_Click() hides it. Whether Go Back is enabled serves as the test for browsing.
    event->ignore();
    if (button(QStringLiteral("cmdback"))->isEnabled())
        cmdback_Click();
}

// A scroll bar turns its arrow keys round (so that its wheel runs the usual
// way): here Right and Down show the next record, Left and Up the one before.
bool fomadd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_scrlocation || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The step changes the bar's value, which runs scrlocation_Change() through valueChanged.
        // Returning true then keeps the key from the bar, which would otherwise act on it a second
        // time.
        m_scrlocation->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        m_scrlocation->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    default:
        // Other keys go on to the bar, so Home, End and the page keys keep their usual effect.
        return false;
    }
}

// Minimised, the window would be in no task bar (it keeps out of them): it
// hides to the tray instead, as Hide Me does, and the tray icon brings it back.
void fomadd::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // The minimised state is cleared first, so the window is not still minimised when it is shown
    // again. This sends a further state change, which the test above lets pass because the window
    // is no longer minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Hiding waits for the event loop, so it does not happen in the middle of the state change
    // being handled. With this window as context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, &fomadd::cmdClose_Click);
}

void fomadd::cmdClose_Click()
{
    // The flags, the callbacks and the link may each be absent, so each is tested before use. The
    // name stored here says which screen was in use when the window was hidden.
    if (m_targets.flags)
        m_targets.flags->currentscreen = QStringLiteral("add");
    hide();
    // Updates resume unless the pause box is reported as checked; with no callback to ask, it
    // counts as unchecked.
    if (m_targets.flags && !(m_targets.pauseChecked && m_targets.pauseChecked()))
        m_targets.flags->updatesuspended = false;
    if (m_targets.flightsim)
        m_targets.flightsim();
    if (m_targets.link)
        m_targets.link->setFS98Pause(false);
}

void fomadd::cmdback_Click()
{
    hide();
    QWidget *main = m_targets.mainScreen;
    if (m_targets.flags)
        m_targets.flags->currentscreen = QStringLiteral("main");
    // Returning here leaves m_maintchanged and m_changed as they are, so recorded edits still wait
    // for a later call that has a main screen.
    if (!main)
        return;
    // The reload is skipped when nothing was edited here, and going back is then just a change of
    // windows.
    if (m_maintchanged) {
        QString error;
        bool built = false;
        {
            // The inner block destroys the progress window before dataerror() can open its message
            // box.
            fomprogress progress(main);
            progress.lblprogress()->setText(
                QStringLiteral("Amending the database - Please wait.."));
            // Another copy of the program may have written too: then the
            // cache reads every row again.
            if (m_store.changedElsewhere())
                m_changed.everything = true;
            // A missing loaddata callback counts as success, so no error is shown when there was
            // nothing to run.
            built = !m_targets.loaddata || m_targets.loaddata(m_changed, progress, &error);
            progress.hide();
        }
        if (!built)
            dataerror(error);
        // The lists are refilled whether or not the reload succeeded, after any error has been
        // shown.
        if (m_targets.refilllists)
            m_targets.refilllists();
    }
    m_maintchanged = false;
    m_changed = {};
    // Lets waiting events, such as the repaint after hiding this window, be handled before the
    // main screen comes up.
    QCoreApplication::processEvents();
    main->show();
    main->raise();
    main->activateWindow();
}

// The text is shown as given after the fixed opening words, so an empty one still produces a
// message box.
void fomadd::dataerror(const QString &text)
{
    messagebox(this, QStringLiteral("Data error event hit err: ") + text,
               boxstyle::Critical | boxstyle::OkOnly, QStringLiteral("'Navoria' - Error Occurred"));
}

void fomadd::reportinfo(const QString &text)
{
    messagebox(this, text, boxstyle::Information | boxstyle::OkOnly,
               QStringLiteral("'Navoria' - Error Occurred"));
}
