// SPDX-License-Identifier: GPL-3.0-or-later
// The heading strip's window: its controls and their places, the popup menu's
// wiring, its place on the desktop, and its part of the program's load.
#include "fomlonglatcall.h"

#include "automation/SimulatorWindow.h"
#include "HotKeys.h"
#include "kit/Controls.h"
#include "kit/Twips.h"
#include "Platform.h"
#include "StripMenu.h"
#include "StripTray.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Lays out the heading strip in twips, wires its menu, tray icon, hot keys and buttons to the
// command methods, and passes texts between the strip and the main screen. The constructor builds
// the controls once; after that the show methods only change their contents, while a runway picked
// by the user travels the other way through m_targets. The detail pages start at 288, below the
// load height of 276, so they are out of sight until the window is made taller. Lengths become
// pixels only when they reach a widget.
const double StripWidth = 4236;
const double LoadHeight = 276;
const double StripRowHeight = 300;
const double PageLeft = 48;
const double PageTop = 288;
// 4236 - 96 = 4140, which leaves the same margin on the right as on the left.
const double PageWidth = StripWidth - 2 * PageLeft;
const double PageHeight = 828;
const double TopOffScreen = -28;
const char *const PopupTip = "Move the mouse rapidly over the blue area for the pop-up menu";

// Child controls inherit the strip's bold font; changing a copy of the control's own font drops
// the bold and keeps family and size.
void setRegularFont(QWidget *control)
{
    QFont regular = control->font();
    regular.setBold(false);
    control->setFont(regular);
}

} // namespace

fomlonglatcall::fomlonglatcall(QWidget *parent)
    : fomlonglatcall(platform::otherProgramWindows(), parent)
{}

// The class declares m_flags and m_windows ahead of m_simulatorWindow, so both are ready when it
// is built from them and are destroyed after it. Keep that order of declaration.
fomlonglatcall::fomlonglatcall(std::unique_ptr<platform::DesktopWindows> windows, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_windows(std::move(windows))
    , m_simulatorWindow(std::make_unique<SimulatorWindow>(*m_windows, m_flags))
{
    setObjectName(QStringLiteral("fomlonglatcall"));
    setWindowTitle(QStringLiteral("Navoria"));
    setWindowIcon(StripTray::stripIcon());
    // Shown from a key pressed in the simulator, the strip must leave it the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // Setting a colour without naming a group sets it for the active, inactive and disabled groups
    // alike, so the strip keeps the active highlight colour while another window has the focus.
    colours.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::WindowText, Qt::cyan);
    setPalette(colours);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7.2);
    font.setBold(true);
    setFont(font);
    setFixedSize(twips(StripWidth), twips(LoadHeight));

    buildTopRow();
    buildDestinationPage(buildDetailPage(0));
    buildRunwayPage(buildDetailPage(1));
    // nextpage decides by page 0 alone and flips both, so exactly one page must start hidden.
    m_picdetail[1]->hide();

    m_menu = new StripMenu(this);
    m_tray = new StripTray(this);
    // The pages and the menu have to exist by now: connectMenu reads the actions of m_menu, and
    // the hot keys are handed m_picdetail[0].
    connectMenu();
    m_hotkeys = HotKeys::forStrip(*this, m_flags, platform::systemKeyState(), m_picdetail[0]);
    connect(m_tray, &StripTray::mouseMessage, this, &fomlonglatcall::Traydummy_MouseMove);
    // activated fires only for a choice made by the user. The setCurrentIndex calls in
    // showDestination and chooseRunway therefore do not echo back to the main screen.
    connect(m_cborunways, &QComboBox::activated, this, &fomlonglatcall::cborunways_Click);
    connect(m_cmddetails, &QPushButton::clicked, this, &fomlonglatcall::showmore);
    for (QPushButton *next : m_cmdnext)
        connect(next, &QPushButton::clicked, this, &fomlonglatcall::nextpage);
}

// Defined here because the header only forward-declares the classes its unique_ptr members delete,
// and deleting needs the complete types.
fomlonglatcall::~fomlonglatcall() = default;

// A transparent label over a row of the strip that catches rapid mouse movement.
// It lies above the row's labels, so movement over their texts counts too, and
// below its buttons and lists, which keep their clicks.
QLabel *fomlonglatcall::placePopupCatcher(QWidget *parent, int index, double width, double height)
{
    QLabel *catcher =
        placeLabel(parent, indexedName("lblpop", index), QString(), 0, 0, width, height);
    catcher->setToolTip(QString::fromLatin1(PopupTip));
    // Without tracking, Qt reports movement only while a mouse button is held down.
    catcher->setMouseTracking(true);
    catcher->setCursor(Qt::PointingHandCursor);
    catcher->installEventFilter(this);
    // The index is 0 for the top row and 1 or 2 for the detail pages; the array has room for just
    // these three.
    m_lblpop[static_cast<size_t>(index)] = catcher;
    return catcher;
}

void fomlonglatcall::buildTopRow()
{
    placeLabel(this, QStringLiteral("Label1"), QStringLiteral("Heading"), 336, 48, 700, 228);
    m_lblcourse = placeValueLabel(this, QStringLiteral("lblcourse"), 1056, 12, 660, 264);
    placeLabel(this, QStringLiteral("Label2"), QStringLiteral("Distance"), 1776, 48, 760, 228);
    m_lbldist = placeValueLabel(this, QStringLiteral("lbldist"), 2544, 12, 1000, 264);
    // The notice runs from 336 to 3560. That covers both captions and both values, the last of
    // which ends at 2544 + 1000 = 3544, and stops short of the More button at 3600. Its filled
    // background hides the texts beneath.
    m_lblsimgone = placeLabel(this, QStringLiteral("lblsimgone"),
                              QStringLiteral("Flight Simulator has closed"), 336, 12, 3224, 264);
    m_lblsimgone->setAlignment(Qt::AlignCenter);
    m_lblsimgone->setAutoFillBackground(true);
    m_lblsimgone->hide();
    // Among siblings, a widget created later lies on top, so the order of creation here sets the
    // stacking: labels, then the catcher, then the buttons. A button created before this line
    // would lose its clicks to the catcher.
    placePopupCatcher(this, 0, StripWidth, StripRowHeight);
    m_cmdmove =
        placeButton(this, QStringLiteral("cmdmove"), QStringLiteral("X"),
                    QStringLiteral("Press, hold and drag to move window."), 96, 24, 252, 252);
    m_cmddetails = placeButton(this, QStringLiteral("cmddetails"), QStringLiteral("More"),
                               QStringLiteral("Click to see more details"), 3600, 13, 560, 250);
    setRegularFont(m_cmdmove);
    setRegularFont(m_cmddetails);
    QPalette cyan = m_cmddetails->palette();
    cyan.setColor(QPalette::Button, Qt::cyan);
    cyan.setColor(QPalette::ButtonText, Qt::black);
    m_cmddetails->setPalette(cyan);
    // The strip sees the button's mouse events first, as dragging the button has to move the whole
    // window.
    m_cmdmove->installEventFilter(this);
}

// Only the notice is undone when the simulator returns: heading and distance stay blank until the
// next showFigures.
void fomlonglatcall::simulatorgone(bool gone)
{
    if (gone) {
        m_lblcourse->clear();
        m_lbldist->clear();
    }
    m_lblsimgone->setVisible(gone);
}

void fomlonglatcall::showFigures(const QString &heading, const QString &distance)
{
    m_lblcourse->setText(heading);
    m_lbldist->setText(distance);
}

// The runway is an index into the strip's own list, so listRunways must already have filled that
// list for this destination.
void fomlonglatcall::showDestination(const DestinationTexts &destination)
{
    m_lblarea->setText(destination.area);
    m_lblname->setText(destination.name);
    m_lblheight->setText(destination.height);
    m_cborunways->setCurrentIndex(destination.runway);
    m_lblrunwayheading->setText(destination.runwayheading);
    m_lblrunwayils->setText(destination.runwayils);
    m_lblrunwaytype->setText(destination.runwaytype);
    m_lblcontroltower->setText(destination.controltower);
}

void fomlonglatcall::showManualDestination(const QString &note)
{
    m_lblarea->setText(note);
    for (QLabel *detail :
         {m_lblname, m_lblrunwayheading, m_lblrunwayils, m_lblrunwaytype, m_lblcontroltower})
        detail->clear();
    // An index of -1 leaves nothing selected but keeps the entries in the list.
    m_cborunways->setCurrentIndex(-1);
}

// The indexes used by chooseRunway, showDestination and cborunways_Click count in the order the
// list has after this fill, not in the order of the argument.
void fomlonglatcall::listRunways(const QStringList &runways)
{
    fillSorted(m_cborunways, runways);
}

void fomlonglatcall::chooseRunway(int index)
{
    m_cborunways->setCurrentIndex(index);
}

// Called with 0 and 1. Both pages get the same rectangle, so they can only be shown in turn.
QWidget *fomlonglatcall::buildDetailPage(int index)
{
    QWidget *page =
        placePanel(this, indexedName("picdetail", index), PageLeft, PageTop, PageWidth, PageHeight);
    m_picdetail[static_cast<size_t>(index)] = page;
    return page;
}

void fomlonglatcall::buildDestinationPage(QWidget *page)
{
    // Names can be long: the first two values run to the page's right edge, the
    // third stops short of the Next button.
    const auto row = [page](const char *caption, const char *name, double top, double width) {
        placeLabel(page, QString(), QString::fromLatin1(caption), 48, top, 700, 240);
        return placeValueLabel(page, QString::fromLatin1(name), 760, top, width, 240);
    };
    // The values start at 760 and are 4140 - 800 = 3340 wide, ending at 4100, just inside the
    // page. The altitude below ends at 760 + 2640 = 3400, clear of the button at 3500.
    m_lblarea = row("Area", "lblarea", 24, PageWidth - 800);
    m_lblname = row("Name", "lblname", 288, PageWidth - 800);
    m_lblheight = row("Altitude", "lblheight", 552, 2640);
    placePopupCatcher(page, 1, PageWidth, PageHeight);
    m_cmdnext[0] = placeButton(page, indexedName("cmdnext", 0), QStringLiteral("Next"),
                               QStringLiteral("Click to change display"), 3500, 540, 520, 264);
    setRegularFont(m_cmdnext[0]);
}

void fomlonglatcall::buildRunwayPage(QWidget *page)
{
    // Two columns of caption and value, wide enough for the longest caption.
    struct Column
    {
        double left, captionWidth, valueWidth;
    };
    const Column first{48, 1250, 700};
    // Values in this column reach 2100 + 1000 + 20 + 900 = 4020, past the left edge of the Next
    // button at 3500. The column therefore has only two rows: the lower one ends at 300 + 240 =
    // 540, exactly where the button begins.
    const Column second{2100, 1000, 900};
    const auto row = [page](const Column &column, const char *caption, const char *name,
                            double top) {
        placeLabel(page, QString(), QString::fromLatin1(caption), column.left, top,
                   column.captionWidth, 240);
        return placeValueLabel(page, QString::fromLatin1(name),
                               column.left + column.captionWidth + 20, top, column.valueWidth, 240);
    };
    placeLabel(page, QString(), QStringLiteral("Runway number"), first.left, 24, first.captionWidth,
               240);
    m_lblrunwayheading = row(first, "Runway heading", "lblrunwayheading", 300);
    m_lblrunwayils = row(first, "Runway ILS", "lblrunwayils", 564);
    m_lblrunwaytype = row(second, "Runway type", "lblrunwaytype", 24);
    m_lblcontroltower = row(second, "Control tower", "lblcontroltower", 300);
    placePopupCatcher(page, 2, PageWidth, PageHeight);
    // Created after the catcher so that it gets its own clicks. Its left edge, 48 + 1250 + 20 =
    // 1318, lines up with the values below it.
    m_cborunways =
        placeList(page, QStringLiteral("cborunways"),
                  QStringLiteral("List of runways at this airport that meet the current criteria"),
                  first.left + first.captionWidth + 20, 0, first.valueWidth, 288);
    setRegularFont(m_cborunways);
    m_cmdnext[1] = placeButton(page, indexedName("cmdnext", 1), QStringLiteral("Next"),
                               QStringLiteral("Click to change display"), 3500, 540, 520, 264);
    setRegularFont(m_cmdnext[1]);
}

void fomlonglatcall::connectMenu()
{
    const StripMenu &m = *m_menu;
    connect(m.mpopupdateposition, &QAction::triggered, this, &fomlonglatcall::updateposition);
    connect(m.mpoprecalc, &QAction::triggered, this, &fomlonglatcall::recalcheading);
    connect(m.mpopupdate, &QAction::triggered, this, &fomlonglatcall::updateheading);
    connect(m.mpopctowerc, &QAction::triggered, this, &fomlonglatcall::towerhere);
    connect(m.mpopctowerd, &QAction::triggered, this, &fomlonglatcall::towerdest);
    // A checkable item flips its own check mark before it reports the click; the
    // commands keep their record in that mark, so the flip is undone first.
    const auto runToggle = [this](QAction *item, void (fomlonglatcall::*command)()) {
        connect(item, &QAction::triggered, this, [this, item, command](bool checked) {
            // setChecked emits toggled but not triggered, so this does not run the slot again. For
            // an unchecked item a click arrives with checked true, the mark goes back to false,
            // and the command then sees the state from before the click.
            item->setChecked(!checked);
            (this->*command)();
        });
    };
    runToggle(m.mpoponscreen, &fomlonglatcall::toggleonscreen);
    runToggle(m.mpoppause, &fomlonglatcall::togglepause);
    connect(m.mpopshowmain, &QAction::triggered, this, &fomlonglatcall::showcurrent);
    connect(m.mpopwherea, &QAction::triggered, this, &fomlonglatcall::whereairports);
    connect(m.mpopwheren, &QAction::triggered, this, &fomlonglatcall::wherenonairports);
    connect(m.mpopwhereb, &QAction::triggered, this, &fomlonglatcall::whereeither);
    connect(m.mpopexit, &QAction::triggered, this, &fomlonglatcall::flightsim);
}

// The strip's list follows the main screen's destination runways entry for entry,
// so a choice here is the same choice there.
void fomlonglatcall::cborunways_Click(int index)
{
    if (m_targets.selectDestinationRunway)
        m_targets.selectDestinationRunway(index);
}

// Widget heights are whole pixels, so a height read back may differ slightly from the one set.
// Compare it with a threshold, not for equality.
double fomlonglatcall::heightTwips() const
{
    return height() * TwipsPerPixel;
}

double fomlonglatcall::topTwips() const
{
    return y() * TwipsPerPixel;
}

// Uses the screen the strip is on, or else the primary one; 0 means there is no screen at all.
double fomlonglatcall::screenHeightTwips() const
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->geometry().height() * TwipsPerPixel : 0;
}

// The constructor fixed the window's size, so a plain resize would be held to the old height; the
// fixed height itself has to change.
void fomlonglatcall::setHeightTwips(double height)
{
    setFixedHeight(twips(height));
}

void fomlonglatcall::setTopTwips(double top)
{
    move(x(), twips(top));
}

void fomlonglatcall::placeAtTopOfScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int stripWidth = width();
    // The gap to the right edge is a quarter of the strip's width: 280 pixels wide on a 1920 pixel
    // screen gives x = 1920 - 280 - 70 = 1570.
    move(screen->geometry().width() - stripWidth - stripWidth / 4, twips(TopOffScreen));
}

void fomlonglatcall::prepareload(const QString &programFolder)
{
    filllongitudefeet(m_longitudefeet);
    m_lastx = 0;
    m_lasty = 0;
    m_canmove = true;
    // The stored folder ends in a slash, so a file name can be appended directly: "/opt/app"
    // becomes "/opt/app/". The current folder set below holds for the whole process, and relative
    // paths resolve against it.
    m_flags.programfolder =
        programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    QDir::setCurrent(m_flags.programfolder);
}

void fomlonglatcall::addtrayicon()
{
    m_tray->addtrayicon(windowIcon(), StripTray::traytip());
    // This relies on the on-screen item still being unchecked, as toggleonscreen flips the state
    // and shows the strip only from there.
    if (!m_tray->shown())
        toggleonscreen();
}

void fomlonglatcall::removetrayicon()
{
    m_tray->removetrayicon();
}
