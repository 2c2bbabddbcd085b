// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramHub.h"

#include "automation/CourseFollowing.h"
#include "automation/picctview.h"
#include "automation/SimulatorWindow.h"
#include "automation/Takeoff.h"
#include "automation/TowerView.h"
#include "kit/ControlTag.h"
#include "kit/fomprogress.h"
#include "kit/MessageBox.h"
#include "kit/Twips.h"
#include "mainscreen/fommain.h"
#include "maintenance/fomadd.h"
#include "search/fomwhere.h"
#include "search/SearchPanels.h"
#include "strip/HotKeys.h"
#include "strip/StripHooks.h"
#include "strip/StripMenu.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>

namespace {

// Damaged rows are left out of every list; the user hears of them once, here,
// as the cache's load counted them.
void reportDamagedRows(const DamagedRows &damaged, const QString &path, QWidget *owner)
{
    const QString text = damagedRowsMessage(damaged, path);
    if (!text.isEmpty())
        messagebox(owner, text, boxstyle::Information,
                   QStringLiteral("'Navoria' - Damaged locations"));
}

} // namespace

ProgramHub::ProgramHub(QWidget *parent)
    : fomlonglatcall(parent)
{}

ProgramHub::ProgramHub(std::unique_ptr<platform::DesktopWindows> windows, QWidget *parent)
    : fomlonglatcall(std::move(windows), parent)
{}

ProgramHub::~ProgramHub()
{
    // The where-am-I dialog is a window of its own; a hidden one is still ours.
    delete m_fomwhere.data();
}

bool ProgramHub::load(const QString &programFolder, QString *error, QWidget *titleScreen)
{
    prepareload(programFolder);

    const QString storePath = flags().locationstore();
    QString reason;
    std::optional<int> highest;
    if (m_datlocations.open(storePath, &reason)) {
        highest = m_datlocations.highestLocId();
        if (!highest)
            reason = m_datlocations.lastError();
    }
    if (!highest) {
        if (error)
            *error = QStringLiteral("The location database %1 cannot be used.\n\n%2")
                         .arg(QDir::toNativeSeparators(storePath), reason);
        return false;
    }
    placeAtTopOfScreen();

    m_fommain = std::make_unique<fommain>(flags(), stripView(), [this](fommain &screen) {
        m_search = new SearchPanels(searchView(screen));
        connect(&screen, &fommain::areasListed, m_search, &SearchPanels::areasListed);
        connect(&screen, &fommain::listsRefilled, m_search, &SearchPanels::listsRefilled);
    });
    setTargets(stripTargets());
    // Before the load, so that the screen's layout records the tower dialog too.
    attachTakeoff();
    attachTowerView();
    m_fommain->load();
    {
        fomprogress progress(m_fommain.get());
        if (!m_fommain->loaddata(progress, &reason)) {
            if (error)
                *error = QStringLiteral("The location database %1 cannot be read.\n\n%2")
                             .arg(QDir::toNativeSeparators(storePath), reason);
            return false;
        }
    }
    reportDamagedRows(m_fommain->cache().damagedRows(), storePath,
                      titleScreen ? titleScreen : this);
    loadMaintenance(*highest);
    setTargets(stripTargets());
    if (titleScreen)
        titleScreen->repaint();
    addtrayicon();
    if (titleScreen) {
        titleScreen->hide();
        titleScreen->deleteLater();
    }
    QCoreApplication::processEvents();
    m_fommain->show();
    return true;
}

// The main screen shows the course on the strip, switches its keys and resets
// its menu items with its own buttons.
StripView ProgramHub::stripView()
{
    const StripMenu &items = menu();
    StripView view;
    view.display = this;
    view.hotkeys = &hotkeys();
    view.flightsim = [this] { return simulatorWindow().flightsim(); };
    view.courseItems = {items.mpopctower->menuAction(),
                        items.mpoppause,
                        items.mpoprecalc,
                        items.mpopupdate,
                        items.mpopupdateposition,
                        items.mpopwhere->menuAction()};
    view.updateItem = items.mpopupdate;
    return view;
}

// The searches stand on the main screen, fill and choose from its lists, share
// its conditions and make places route ends through its routines.
SearchView ProgramHub::searchView(fommain &screen)
{
    const auto lists = [&screen](RouteEnd end) {
        const RoutePanel &panel = screen.panel(end);
        return RouteLists{panel.cboareas, panel.cbolocations, panel.cborunways,
                          panel.optdatalocation};
    };
    fommain *main = &screen;
    SearchView view;
    view.screen = main;
    view.picmain = main->picmain();
    view.cmdfind = main->cmdfind();
    view.departure = lists(Departure);
    view.destination = lists(Destination);
    view.state = main;
    view.cache = &main->cache();
    view.datfind = &main->datfind();
    view.departurePlace = [main] { return main->place(Departure); };
    view.makedest = [main](const QString &area, const QString &name, const QString &question) {
        main->makedest(area, name, question);
    };
    view.calculate = [main] { main->calculate(); };
    view.clstodetails = [main] { main->clstodetails(); };
    view.selectEntry = [main](QComboBox *list, int index) { main->selectEntry(list, index); };
    return view;
}

StripTargets ProgramHub::stripTargets()
{
    fommain *main = m_fommain.get();
    StripTargets targets;
    targets.link = main->simbridge();
    targets.mainScreen = main;
    targets.maintenanceScreen = m_fomadd.get();
    targets.getcurlocation = [main] { main->getcurlocation(); };
    targets.calculate = [main] { main->calculate(); };
    targets.newheading = [main] { main->coursefollowing().newheading(); };
    targets.showEnRoute = [main] {
        main->panel(Departure).header->setText(QStringLiteral("DEPARTURE - (EN ROUTE)"));
    };
    targets.selectDestinationRunway = [main](int index) {
        main->selectEntry(main->panel(Destination).cborunways, index);
    };
    targets.towerhere = [this] {
        if (m_tower)
            m_tower->settowerc(m_tower->leadtime(), towerview::SideOffset);
    };
    targets.towerdest = [this] {
        if (m_tower)
            m_tower->settowerd();
    };
    targets.whereami = [this](WhereKind kind) { return whereami(kind); };
    return targets;
}

fomwhere *ProgramHub::whereDialog() const
{
    return m_fomwhere;
}

// Each request places a new dialog; one still shown from before goes.
bool ProgramHub::whereami(WhereKind kind)
{
    if (m_fomwhere)
        m_fomwhere->deleteLater();
    m_fomwhere = new fomwhere(searchView(*m_fommain), m_fommain->simbridge(),
                              [this] { simulatorWindow().flightsim(); });
    m_fomwhere->setAttribute(Qt::WA_DeleteOnClose);
    if (m_fomwhere->whereami(kind))
        return true;
    delete m_fomwhere;
    return false;
}

// The DEPARTURE button and the takeoff items drive a takeoff owned by the main
// screen; the DEPARTURE tag starts "Empty".
void ProgramHub::attachTakeoff()
{
    fommain *main = m_fommain.get();
    const RoutePanel &departure = main->panel(Departure);
    ProgramFlags &programFlags = flags();
    SimulatorWindow &window = simulatorWindow();
    TakeoffTargets targets;
    targets.link = main->simbridge();
    targets.mainScreen = main;
    targets.sspflyfrom = departure.header;
    targets.mpoptakeoff = menu().mpoptakeoff;
    targets.mpopcanceltakeoff = menu().mpopcanceltakeoff;
    targets.minimisedcheck = [&window] { return window.minimisedcheck(); };
    targets.speedtozero = [&window] { return window.speedtozero(); };
    targets.simunavailable = [&programFlags] { programFlags.simavailable = false; };
    targets.departureHasRunways = [departure] {
        return !departure.frmairport->isHidden() && departure.cborunways->count() > 0;
    };
    targets.departureRunway = [main, departure] {
        return main->datlocations().runwayByLocationAndDesignator(
            main->routelocid[Departure], departure.cborunways->currentText());
    };
    targets.variation = [main](double latitude, double longitude) {
        return main->magmodel().magneticdeclination(latitude, longitude);
    };
    targets.delay = StripHooks::system().delay;
    departure.header->setProperty(TagProperty, emptyTag());

    auto *takeoff = new Takeoff(std::move(targets), main);
    // The course following takes the aircraft on once it is up, and stops the
    // takeoff's timer when Manual or AutoUpdate is chosen during it.
    CourseFollowing &course = main->coursefollowing();
    CourseHandover handover;
    handover.headingmode = [&course] { return course.headingmode(); };
    handover.timflyme = [&course] { return course.timflyme(); };
    handover.timlandme = [&course] { return course.timlandme(); };
    handover.throttle = [&course] { course.throttle(); };
    takeoff->setHandover(std::move(handover));
    course.setTakeoffTimer(takeoff->timtakeoff());
    connect(departure.header, &QPushButton::clicked, takeoff, &Takeoff::sspflyfrom_Click);
    StripMenu &items = menu();
    items.mpoptakeoff->setEnabled(true);
    items.mpopcanceltakeoff->setEnabled(false);
    connect(items.mpoptakeoff, &QAction::triggered, takeoff, &Takeoff::autotakeoff);
    connect(items.mpopcanceltakeoff, &QAction::triggered, takeoff, &Takeoff::canceltakeoff);
}

// The tower dialog sits on the main screen's first page; cmdsettower(2) shows
// it, and the strip's tower items reach it.
void ProgramHub::attachTowerView()
{
    fommain *main = m_fommain.get();
    SimulatorWindow &window = simulatorWindow();
    TowerTargets targets;
    targets.link = main->simbridge();
    targets.longitudefeet = &longitudefeet();
    targets.destination = [main] { return main->place(Destination); };
    targets.store = &main->datlocations();
    targets.minimisedcheck = [&window] { return window.minimisedcheck(); };
    targets.checkfordialog = [&window] { return window.checkfordialog(); };
    targets.mpopctowerd = menu().mpopctowerd;

    auto *dialog = new picctview(std::move(targets), main->picpage(1));
    dialog->setGeometry(
        twipsRect(picctview::Left, picctview::Top, picctview::Width, picctview::Height));
    if (QPushButton *show = main->findChild<QPushButton *>(QStringLiteral("cmdsettower(2)"))) {
        show->setEnabled(true);
        connect(show, &QPushButton::clicked, dialog,
                [dialog] { dialog->cmdsettower_Click(picctview::Show); });
    }
    m_tower = dialog;
}

// The maintenance screen acts on the main screen, the flags, the simulator
// window and the strip's pause item.
void ProgramHub::loadMaintenance(int highestLocId)
{
    fommain *main = m_fommain.get();
    MaintenanceTargets targets;
    targets.flags = &flags();
    targets.link = main->simbridge();
    targets.mainScreen = main;
    targets.flightsim = [this] { return simulatorWindow().flightsim(); };
    targets.pauseChecked = [this] { return menu().mpoppause->isChecked(); };
    targets.loaddata = [main](const ChangedPlaces &changed, ProgressDisplay &progress,
                              QString *error) {
        return main->reloaddata(changed, progress, error);
    };
    targets.loadedStamp = [main] { return main->cache().loadedStamp(); };
    targets.refilllists = [main] { main->refilllists(); };
    m_fomadd = std::make_unique<fomadd>(std::move(targets));
    QString error;
    // The store has just been read, so this only fails if the file went away in
    // between; the screen then shows an empty list.
    if (!m_fomadd->load(highestLocId, &error))
        m_fomadd->dataerror(error);
}
