// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's frame: pages and tabs, the bottom row, load, rescaling and
// the course computation.
#include "fommain.h"

#include "AccessKeysFrame.h"
#include "automation/CourseFollowing.h"
#include "glidepane/ControlMessageBox.h"
#include "hintlatch/Hintlatch.h"
#include "kit/Controls.h"
#include "kit/MessageBox.h"
#include "kit/Twips.h"
#include "nav/Course.h"
#include "SimbridgeControl.h"
#include "store/CacheCopy.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The window's parts add up in twips: the pages end at 360 + 4440 = 4800, the bottom row starts 60
// lower and is 420 high, and 60 remain below it to reach 5340.
const double DesignWidth = 6696;
const double DesignHeight = 5340;
const double PageTop = 360;
const double PageHeight = 4440;

const QString Caption = QStringLiteral("'Navoria' - (Main Screen-Flight Clearance)");

} // namespace

// The flags are kept by reference and must outlive the window. The hints replace the default title
// bar with a plain title, so closing and hiding are left to the buttons of the bottom row.
fommain::fommain(ProgramFlags &flags, StripView strip, const Overlays &addOverlays, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_flags(flags)
    , m_strip(std::move(strip))
{
    setObjectName(QStringLiteral("fommain"));
    setWindowTitle(Caption);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(twips(DesignWidth), twips(DesignHeight));
    buildFrame(addOverlays);
}

// Builds everything in an order that matters: pages before their contents, panels before
// connectPanel(), and the page choice last, because it needs both tabs and both pages. Later
// siblings lie on top, so moving a block can also change what is seen.
void fommain::buildFrame(const Overlays &addOverlays)
{
    m_picmain = placePanel(this, QStringLiteral("picmain"), 0, 0, DesignWidth, DesignHeight);
    m_cmdpage[0] = placeButton(m_picmain, indexedName("cmdpage", 1),
                               QStringLiteral("Flight Clearance"), QString(), 0, 0, 3756, PageTop);
    // The second tab starts at 3756 - 828 = 2928, so the two overlap by 828 twips. cmdpage_Click()
    // raises the chosen tab to show it whole.
    m_cmdpage[1] = placeButton(m_picmain, indexedName("cmdpage", 2), QStringLiteral("Interactive"),
                               QString(), 3756 - 828, 0, DesignWidth - (3756 - 828), PageTop);
    for (int i = 0; i < 2; ++i) {
        QFrame *page = placePanel(m_picmain, indexedName("picpage", i + 1), 0, PageTop, DesignWidth,
                                  PageHeight);
        page->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        page->setAutoFillBackground(true);
        m_picpage[static_cast<size_t>(i)] = page;
        // The arrays count from 0 but the page numbers from 1, hence i + 1. The lambda copies i,
        // since the loop variable is gone by the time of a click.
        connect(m_cmdpage[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { cmdpage_Click(i + 1); });
    }
    m_accesskeys = new AccessKeysFrame(m_flags, m_strip.hotkeys, m_picpage[1]);

    // Only fills the runwayLimit parameter; the departure build does not write it, so it stays
    // null.
    QPushButton *unused = nullptr;
    m_panels[Departure] = buildRoutePanel(m_picpage[0], Departure, &m_cmdgetposition, &unused);
    m_panels[Destination] =
        buildRoutePanel(m_picpage[0], Destination, &m_cmdfind, &m_ribrunwaylimit);
    connect(m_cmdgetposition, &QPushButton::clicked, this, &fommain::cmdgetposition_Click);
    buildSideColumn(m_picpage[0]);
    buildBottomRow(m_picmain);
    connectPanel(Departure);
    connectPanel(Destination);
    connect(m_ribrunwaylimit, &QPushButton::toggled, this, [this] { ribrunwaylimit_Click(); });
    // The callback finds the panels, side column and bottom row built and connected, but not yet
    // the simulator bridge or the heading page, so it must not use those.
    if (addOverlays)
        addOverlays(*this);

    // A cover as large as the window, raised by resizeEvent() while the controls are moved. It
    // also serves as the parent of the bridge control, so deleting it would delete the bridge as
    // well.
    m_picresize = placePanel(this, QStringLiteral("picresize"), 0, 0, DesignWidth, DesignHeight);
    m_picresize->setAutoFillBackground(true);
    m_simbridge = new SimbridgeControl(m_picresize);
    m_simbridge->setObjectName(QStringLiteral("simbridge"));
    m_picresize->hide();
    buildHeadingPage(m_picpage[1]);
    cmdpage_Click(1);
}

void fommain::buildSideColumn(QWidget *page)
{
    QFrame *column = placePanel(page, QStringLiteral("SSPanel4"), 6050, 30, 610, PageHeight - 60);
    column->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    struct Button
    {
        const char *name;
        const char *tip;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"cmdcalc", "Calculate course and distance to the destination", QStyle::SP_ArrowRight},
        {"cmdmaintain", "Amend the database", QStyle::SP_FileDialogDetailedView},
        {"cmdfindexact(0)", "Find a specific location", QStyle::SP_FileDialogContentsView},
        {"cmdshownearest", "Re-show nearest twenty-five dialog", QStyle::SP_FileDialogListView},
        {"cmdsettower(2)", "Show Control Tower view dialog", QStyle::SP_DesktopIcon},
    };
    // Each button is 520 high and the step is 600, which leaves gaps of 80. After five buttons top
    // is 60 + 5 * 600 = 3060, where the map button goes; a new table entry moves it down.
    double top = 60;
    for (const Button &b : buttons) {
        QPushButton *button = placeButton(column, QString::fromLatin1(b.name), QString(),
                                          QString::fromLatin1(b.tip), 45, top, 520, 520);
        button->setIcon(style()->standardIcon(b.icon));
        button->setIconSize(QSize(twips(360), twips(360)));
        // All the table's buttons start disabled; only cmdcalc is enabled in this method, because
        // its handler belongs to this window.
        button->setEnabled(false);
        top += 600;
    }
    // The lookup depends on the name in the table above, so the two must be changed together.
    QPushButton *cmdcalc = column->findChild<QPushButton *>(QStringLiteral("cmdcalc"));
    cmdcalc->setEnabled(true);
    connect(cmdcalc, &QPushButton::clicked, this, &fommain::cmdcalc_Click);
    // Below the column's own buttons: the map of the flight.
    QPushButton *cmdmap =
        placeButton(column, QStringLiteral("cmdmap"), QString(),
                    QStringLiteral("Show the map of the flight"), 45, top, 520, 520);
    cmdmap->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    cmdmap->setIconSize(QSize(twips(360), twips(360)));
    connect(cmdmap, &QPushButton::clicked, this, &fommain::maprequested);
}

void fommain::buildBottomRow(QWidget *picmain)
{
    const double top = PageTop + PageHeight + 60;
    // Both buttons take the same place and only the upper one can be clicked. Button 1 is raised
    // after the loop, so the first click calls cmdtips_Click(1), which turns the tips off and
    // brings up button 0.
    for (int i = 0; i < 2; ++i) {
        QPushButton *tips = placeButton(picmain, indexedName("cmdtips", i), QString(), QString(),
                                        60, top, 420, 420);
        tips->setIcon(style()->standardIcon(i == 1 ? QStyle::SP_MessageBoxQuestion
                                                   : QStyle::SP_DialogNoButton));
        m_cmdtips[static_cast<size_t>(i)] = tips;
        connect(tips, &QPushButton::clicked, this, [this, i] { cmdtips_Click(i); });
    }
    m_cmdtips[1]->raise();
    // The tip switch turns every tooltip of this window off and on; its boxes
    // are the program's own, so tests can answer them.
    uictl::ControlMessageBox::setFunction(&messagebox);
    m_tpsmain = new Hintlatch(picmain);
    m_tpsmain->setObjectName(QStringLiteral("tpsmain"));
    m_tpsmain->hide();
    placeLabel(picmain, QStringLiteral("Label40"), QStringLiteral("See tips"), 520, top + 90, 640,
               240);
    placeLabel(picmain, QStringLiteral("Label38"), QStringLiteral("Heading"), 1200, top + 90, 640,
               240);
    m_lblcourse = placeValueLabel(picmain, QStringLiteral("lblcourse"), 1840, top + 40, 1000, 340);
    m_lblcourse->setToolTip(
        QStringLiteral("Magnetic heading to fly in Flight Simulator 98 to reach destination"));
    placeLabel(picmain, QStringLiteral("Label39"), QStringLiteral("Distance"), 2920, top + 90, 680,
               240);
    m_lbldist = placeValueLabel(picmain, QStringLiteral("lbldist"), 3600, top + 40, 1300, 340);
    m_lbldist->setToolTip(QStringLiteral("Number of nautical miles to fly to reach destination"));
    for (QLabel *value : {m_lblcourse, m_lbldist}) {
        // Starts from the label's own font, so that only the weight changes.
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setAlignment(Qt::AlignCenter);
    }

    struct Button
    {
        const char *name;
        const char *tip;
        QStyle::StandardPixmap icon;
        double left;
    };
    const Button buttons[] = {
        {"cmdhide", "Hide this window in the system tray", QStyle::SP_TitleBarMinButton, 5040},
        {"cmdhelp", "Get help on Navoria", QStyle::SP_DialogHelpButton, 5580},
        {"cmdexit", "Exit from Navoria", QStyle::SP_DialogCloseButton, 6120},
    };
    for (const Button &b : buttons) {
        QPushButton *button = placeButton(picmain, QString::fromLatin1(b.name), QString(),
                                          QString::fromLatin1(b.tip), b.left, top, 480, 420);
        button->setIcon(style()->standardIcon(b.icon));
        // The shell's commands take these buttons over when the program starts.
        button->setEnabled(false);
    }
}

// Run after construction and before loaddata(), which reads the store opened here. It uses
// m_coursefollowing without a check, so that must be set beforehand.
void fommain::load()
{
    // Changes the working directory of the whole process, so relative paths resolve against the
    // program folder from here on.
    QDir::setCurrent(m_flags.programfolder);
    const QString store = m_flags.locationstore();
    m_datlocations.open(store, nullptr);
    m_datfind.open(store, nullptr);
    m_simbridge->FS98Connect();

    // Stays false even after FS98Connect(); getcurlocation() does nothing until
    // cmdgetposition_Click() sets it.
    m_flags.simavailable = false;
    m_flags.functionkeyset = true;
    runwaylimit = false;
    // Set before the timer starts, so that the first tick already finds updates suspended.
    m_flags.updatesuspended = true;
    m_coursefollowing->timaircraft()->start();

    // A resize may have recorded the layout already. Recording again after scaling would take the
    // scaled places for the design.
    if (!m_designlayout.recorded())
        m_designlayout.record(this);
    m_magmodel.loadmagmodel(m_flags.programfolder);
    // A model that cannot be used does not stop loading; the user is told and the method goes on.
    if (!m_magmodel.problem().isEmpty())
        messagebox(this,
                   QStringLiteral("The magnetic model cannot be used: %1.\r\rHeadings are shown as "
                                  "true headings, not magnetic ones, until the file is mended "
                                  "(installing 'Navoria' again puts it back).")
                       .arg(m_magmodel.problem()),
                   boxstyle::Exclamation | boxstyle::OkOnly,
                   QStringLiteral("'Navoria' - Error Occurred"));
    if (const QScreen *screen = this->screen()) {
        // Half the screen less half the window: a screen 1920 wide and a window 446 wide give x =
        // 960 - 223 = 737.
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
}

// The cache indexes ids sparsely, so Highestlocid no longer sizes anything.
// It knows the active areas too, so the lists are filled after it.
bool fommain::loaddata(ProgressDisplay &progress, QString *error)
{
    // On failure the method leaves before touching the lists, so they keep what they showed.
    if (!m_cache.loadthroughcopy(m_datlocations, checkedCopyFile(m_flags.locationstore()), progress,
                                 error))
        return false;
    fillAreaLists(m_cache.areas());
    selectStartPlaces();
    return true;
}

// Refreshes the cache for the changed places only. Unlike loaddata(), it neither refills the area
// lists nor changes the selected places.
bool fommain::reloaddata(const ChangedPlaces &changed, ProgressDisplay &progress, QString *error)
{
    return m_cache.reloaddata(m_datlocations, changed, progress, error);
}

void fommain::fillAreaLists(const QStringList &areas)
{
    // Sorted once for every list that shows them.
    const QStringList sorted = alphabeticalOrder(areas);
    // Sent before this window fills its own lists, so directly connected receivers get the sorted
    // areas first.
    Q_EMIT areasListed(sorted);
    for (const RoutePanel &p : m_panels)
        fillSorted(p.cboareas, sorted);
}

// Picks the first area for the departure and the last for the destination, so a store with several
// areas starts with two different ones: with five areas, entries 0 and 4. With a single area both
// ends get entry 0 and the same first location.
void fommain::selectStartPlaces()
{
    for (const RouteEnd end : {Departure, Destination}) {
        const RoutePanel &p = m_panels[end];
        // With an empty list the last entry would be -1, so the end is skipped and its location
        // list left alone.
        if (p.cboareas->count() == 0)
            continue;
        selectEntry(p.cboareas, end == Departure ? 0 : p.cboareas->count() - 1);
        // Reads the area back from the list, so the area must be selected before this line.
        fillSorted(p.cbolocations, m_datlocations.namesInArea(p.cboareas->currentText()));
        if (p.cbolocations->count() > 0)
            selectEntry(p.cbolocations, 0);
    }
}

// Scales from the recorded design and not from the current places, so rounding does not build up
// over many resizes. The design is recorded here if load() has not done so yet.
void fommain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_designlayout.recorded())
        m_designlayout.record(this);
    // The cover hides the controls while they move one by one and is taken away once all are in
    // place.
    m_picresize->raise();
    m_picresize->show();
    m_designlayout.scale(this);
    m_picresize->hide();
    update();
}

// Both pages stay in place and raising one covers the other, so the page behind keeps its state.
// The text colour of both tabs is reset first, which saves remembering the tab chosen before.
void fommain::cmdpage_Click(int index)
{
    if (index < 1 || index > 2)
        return;
    for (QPushButton *tab : m_cmdpage) {
        QPalette colours = tab->palette();
        colours.setColor(QPalette::ButtonText, Qt::black);
        tab->setPalette(colours);
    }
    QPushButton *tab = cmdpage(index);
    tab->raise();
    QPalette colours = tab->palette();
    colours.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    tab->setPalette(colours);
    picpage(index)->raise();
    // The title follows the tab's text, so renaming a tab renames the window too; page 1 gives the
    // same title as Caption.
    setWindowTitle(QStringLiteral("'Navoria' - (Main Screen-%1)").arg(tab->text()));
}

// Index 0 turns the tips on and index 1 turns them off. The other button is then raised, so the
// next click at the same spot does the opposite.
void fommain::cmdtips_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    const bool see = index == 0;
    m_cmdtips[see ? 1 : 0]->raise();
    m_tpsmain->setSeeControlsTips(see);
}

// Works from the texts shown in the two panels, so places from the database and positions entered
// by hand take the same path. The texts become coordinates, then a true course and distance, and
// the declination turns the course into the magnetic heading that is shown.
void fommain::calculate()
{
    const auto read = [](QLabel *letter, QLabel *d, QLabel *m, QLabel *s) {
        return MinuteCoordinate::fromTexts(letter->text(), d->text(), m->text(), s->text());
    };
    const RoutePanel &from = m_panels[Departure];
    const RoutePanel &to = m_panels[Destination];
    // The order is departure latitude and longitude, then destination latitude and longitude. This
    // is a positional initialiser, so swapped lines would still compile.
    const RoutePositions route{
        read(from.lblnorthsouth, from.lblnorthsouthd, from.lblnorthsouthm, from.lblnorthsouths),
        read(from.lblwesteast, from.lblwesteastd, from.lblwesteastm, from.lblwesteasts),
        read(to.lblnorthsouth, to.lblnorthsouthd, to.lblnorthsouthm, to.lblnorthsouths),
        read(to.lblwesteast, to.lblwesteastd, to.lblwesteastm, to.lblwesteasts),
    };
    const DeclinationPosition at = declinationPosition(route);
    const double declination = m_magmodel.magneticdeclination(at.latitude, at.longitude);
    const TrueCourse course = computeTrueCourse(route);
    // Two equal positions have no direction between them, so fixed texts replace the computed
    // ones. While nearestpending is set, the figures already shown are left as they are.
    if (course.coincident) {
        if (nearestpending)
            return;
        const courseresult spotOn = spotOnCourse();
        m_lblcourse->setText(spotOn.headingText);
        m_lbldist->setText(spotOn.distanceText);
        return;
    }
    const courseresult texts =
        formatCourse(magneticHeading(course.course, declination), course.distance);
    m_lblcourse->setText(texts.headingText);
    m_lbldist->setText(texts.distanceText);
    // The strip's display is optional; without it the figures appear only in this window.
    if (m_strip.display)
        m_strip.display->showFigures(texts.headingText, texts.distanceText);
}

// Hands out functions and not texts, so each call reads what the labels show at that moment. They
// capture this window and must not be called after it is gone.
RouteFigures fommain::figures() const
{
    return {[this] { return m_lblcourse->text(); }, [this] { return m_lbldist->text(); }};
}

// Writes only the departure labels. The scroll bars are not moved, so a caller must follow with
// setBarsFromFields(), as getcurlocation() does.
void fommain::getlat(double latitude)
{
    const RoutePanel &p = m_panels[Departure];
    showCoordinate(
        p.lblnorthsouth, p.lblnorthsouthd, p.lblnorthsouthm, p.lblnorthsouths,
        MinuteCoordinate::fromSignedDegrees(latitude, hemisphere::North, hemisphere::South));
}

// The hemispheres go in as East, then West, matching North, then South in getlat(); swapping them
// would show the wrong letter.
void fommain::getlon(double longitude)
{
    const RoutePanel &p = m_panels[Departure];
    showCoordinate(
        p.lblwesteast, p.lblwesteastd, p.lblwesteastm, p.lblwesteasts,
        MinuteCoordinate::fromSignedDegrees(longitude, hemisphere::East, hemisphere::West));
}

// Copies the aircraft's position into the departure panel, and leaves the panel untouched while
// the simulator is not marked available. All three values are read before the first label changes.
void fommain::getcurlocation()
{
    if (!m_flags.simavailable)
        return;
    const double latitude = m_simbridge->FS98PlaneLatitude();
    const double longitude = m_simbridge->FS98PlaneLongitude();
    const qint32 altitude = m_simbridge->FS98PlaneAltitude();
    m_panels[Departure].lblrunwayelev->setText(QString::number(altitude));
    getlat(latitude);
    getlon(longitude);
    // In manual mode the bars must follow, or the next click on one jumps back.
    setBarsFromFields(Departure);
}

void fommain::cmdgetposition_Click()
{
    // Must come before the call, which would otherwise return at once. The flag stays set, so
    // later calls of getcurlocation() also read the simulator.
    m_flags.simavailable = true;
    getcurlocation();
}
