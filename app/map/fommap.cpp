// SPDX-License-Identifier: GPL-3.0-or-later
#include "fommap.h"

#include "MapCanvas.h"
#include "nav/Coordinates.h"
#include "store/LocationCache.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolTip>

namespace {

// Gathers what the services know into m_scene and has the canvas draw it. A timer drives
// refresh(), which pulls the route, the search results and the link's aircraft, and it keeps
// running while the window is hidden so that the track still grows. Showing the window loads the
// outlines and the places first, because refresh() turns place ids into indexes into m_places.
// Canvas clicks come back as such indexes and lead to a menu that changes the route. Closing only
// hides the window, so the track and the view survive.
const QString GeometryKey = QStringLiteral("map/geometry");
// Space kept around the route when it is fitted into the window, in pixels.
constexpr double FitMargin = 60;
// The aircraft is brought back to the centre once it comes this close to an edge.
constexpr double FollowEdge = 0.2;

} // namespace

fommap::fommap(MapServices services, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("fommap"));
    setWindowTitle(tr("Navoria - Map of the flight"));
    resize(900, 680);
    m_scene.places = &m_places;
    m_scene.track = &m_track;

    m_canvas = new MapCanvas(m_scene, this);
    m_cmdfollow = new QPushButton(tr("&Keep aircraft in view"), this);
    m_cmdfollow->setObjectName(QStringLiteral("cmdfollow"));
    m_cmdfollow->setCheckable(true);
    m_cmdfollow->setToolTip(tr("Keep the aircraft on the map as it flies"));
    m_cmdfitroute = new QPushButton(tr("&Fit route"), this);
    m_cmdfitroute->setObjectName(QStringLiteral("cmdfitroute"));
    m_cmdfitroute->setToolTip(tr("Show the whole route from the departure to the destination"));
    m_cmdworld = new QPushButton(tr("&Whole world"), this);
    m_cmdworld->setObjectName(QStringLiteral("cmdworld"));
    m_lblstatus = new QLabel(this);
    m_lblstatus->setObjectName(QStringLiteral("lblmapstatus"));
    m_lblstatus->setText(
        tr("Wheel or +/- to zoom, drag or arrow keys to move, click a place to choose it"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_cmdfollow);
    bar->addWidget(m_cmdfitroute);
    bar->addWidget(m_cmdworld);
    bar->addWidget(m_lblstatus, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_canvas, 1);

    connect(m_cmdfollow, &QPushButton::clicked, this, &fommap::cmdfollow_Click);
    connect(m_cmdfitroute, &QPushButton::clicked, this, &fommap::cmdfitroute_Click);
    connect(m_cmdworld, &QPushButton::clicked, this, &fommap::cmdworld_Click);
    // setChecked() does not emit clicked, so releasing the button here does not run
    // cmdfollow_Click.
    connect(m_canvas, &MapCanvas::movedByHand, this, [this] { m_cmdfollow->setChecked(false); });
    connect(m_canvas, &MapCanvas::placeClicked, this, &fommap::offerPlace);
    connect(m_canvas, &MapCanvas::hovered, this, &fommap::showTip);

    // Started before the window is ever shown, so positions are collected from construction on, at
    // the slower rate.
    m_timmap.setInterval(HiddenIntervalMs);
    connect(&m_timmap, &QTimer::timeout, this, &fommap::refresh);
    m_timmap.start();
}

void fommap::open()
{
    // m_placed also lets saveGeometry() write, so it is set only once a first open has begun;
    // later opens keep the size and place the user left.
    if (!m_placed) {
        m_placed = true;
        if (!restoreGeometry())
            resize(900, 680);
    }
    show();
    raise();
    activateWindow();
}

std::vector<MapPlace> mapPlacesFrom(const LocationCache &cache,
                                    const std::unordered_map<int, int> &runwayCounts)
{
    std::vector<MapPlace> places;
    places.reserve(cache.locationcache().size());
    for (const CachedLocation &row : cache.locationcache()) {
        // The cache holds degrees divided by 57.3; multiplying gives the degrees back.
        const GeoPoint position{row.latitude * DegreesPerRadian573,
                                row.longitude * DegreesPerRadian573};
        // A place without an entry in runwayCounts counts as having no runways.
        const auto count = runwayCounts.find(row.locid);
        places.push_back(makeMapPlace(row.locid, position, row.isairport,
                                      count == runwayCounts.end() ? 0 : count->second, row.area,
                                      row.Name));
    }
    return places;
}

void fommap::loadPlaces()
{
    m_places.setPlaces(m_services.places ? m_services.places() : std::vector<MapPlace>());
}

void fommap::loadOutlines()
{
    QString error;
    if (m_outlines.load(m_services.worldFile, &error)) {
        m_scene.outlines = &m_outlines;
        return;
    }
    // While this is null, each showing of the window tries the load again, so a failed read is not
    // final.
    m_scene.outlines = nullptr;
    m_lblstatus->setText(tr("No outlines of the world: %1").arg(error));
}

void fommap::refresh()
{
    if (m_services.route) {
        m_scene.setRoute(m_services.route->departure(), m_services.route->destination());
        m_scene.heading = m_services.route->headingText();
        m_scene.distance = m_services.route->distanceText();
    }
    // Rebuilt on each refresh, since the entries are indexes that go stale when the places are
    // reloaded. Results that are not among the places give a negative index and are left out.
    m_scene.searchResults.clear();
    if (m_services.search)
        for (int locid : m_services.search->shownPlaces())
            if (const int index = m_places.indexOf(locid); index >= 0)
                m_scene.searchResults.push_back(index);
    if (m_services.link) {
        m_scene.aircraft = m_services.link->aircraft();
        m_scene.connected = m_scene.aircraft.has_value();
        // Without an aircraft the tower is not asked for, so an old viewpoint cannot stay on the
        // map.
        m_scene.tower = m_scene.connected ? m_services.link->towerView() : std::nullopt;
        if (m_scene.aircraft)
            m_track.add(m_scene.aircraft->position);
    }
    // Hidden, the work ends with the track. Shown, the view is moved before update() so that the
    // coming paint already uses the new centre.
    if (isVisible()) {
        if (m_cmdfollow->isChecked())
            keepAircraftInView();
        m_canvas->update();
    }
}

void fommap::keepAircraftInView()
{
    if (!m_scene.aircraft)
        return;
    MapView &view = m_canvas->view();
    const QPointF at = view.toScreen(m_scene.aircraft->position);
    const QSizeF size = view.viewport();
    // The map stays still while the aircraft is inside this inner box. On a canvas 900 by 600 it
    // runs from 180 to 720 across and from 120 to 480 down; at x = 730 the map is centred on the
    // aircraft again.
    const QRectF comfortable(
        QPointF(size.width() * FollowEdge, size.height() * FollowEdge),
        QPointF(size.width() * (1 - FollowEdge), size.height() * (1 - FollowEdge)));
    if (!comfortable.contains(at))
        view.setCentre(mapprojection::toWorld(m_scene.aircraft->position));
}

void fommap::cmdfollow_Click()
{
    // clicked arrives after the button has changed state, so this is true when following has just
    // been switched on.
    if (m_cmdfollow->isChecked() && m_scene.aircraft) {
        m_canvas->view().setCentre(mapprojection::toWorld(m_scene.aircraft->position));
        m_canvas->update();
    }
}

std::vector<QPointF> fommap::routeWorldPoints() const
{
    std::vector<QPointF> points;
    for (const auto &piece : m_scene.route)
        points.insert(points.end(), piece.begin(), piece.end());
    return points;
}

void fommap::cmdfitroute_Click()
{
    std::vector<QPointF> points = routeWorldPoints();
    // With no route line to fit, whichever ends are known are used, even a single one. With
    // neither, the view and the follow button stay as they are.
    if (points.empty())
        for (const auto &end : {m_scene.departure, m_scene.destination})
            if (end)
                points.push_back(mapprojection::toWorld(end->position));
    if (points.empty())
        return;
    // Left checked, the next refresh could pull the view back to the aircraft.
    m_cmdfollow->setChecked(false);
    m_canvas->view().fit(points, FitMargin);
    m_canvas->update();
}

void fommap::cmdworld_Click()
{
    m_cmdfollow->setChecked(false);
    MapView &view = m_canvas->view();
    // World coordinates run from 0 to 1, so a scale equal to the width in pixels fits one world
    // across the canvas, and 0.5, 0.5 is its middle.
    view.setScale(view.viewport().width());
    view.setCentre({0.5, 0.5});
    m_canvas->update();
}

QString fommap::placeTip(int place) const
{
    const MapPlace &row = m_places.places()[static_cast<size_t>(place)];
    QStringList lines{row.Name, row.area};
    if (row.isairport) {
        const QStringList runways =
            m_services.details ? m_services.details->runways(row.locid) : QStringList();
        lines << (runways.isEmpty() ? tr("No runways listed")
                                    : tr("Runways: %1").arg(runways.join(QStringLiteral(", "))));
    }
    return lines.join(QLatin1Char('\n'));
}

void fommap::showTip(int place, const QPoint &globalPosition)
{
    // A repeat of the same place stops here, which avoids building the text and asking for its
    // runways again. A negative index means that no place is under the pointer.
    if (place == m_hoveredPlace)
        return;
    m_hoveredPlace = place;
    if (place < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition, placeTip(place), m_canvas);
}

void fommap::offerPlace(int place, const QPoint &globalPosition)
{
    if (!m_services.route)
        return;
    // The menu's actions keep the id, not the index, because an index holds only until the places
    // are loaded again.
    const int locid = m_places.places()[static_cast<size_t>(place)].locid;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuplace"));
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSection(shortName(m_places.places()[static_cast<size_t>(place)].Name));
    QAction *departure = menu->addAction(tr("Make it the &departure"));
    departure->setObjectName(QStringLiteral("mnuplacedeparture"));
    QAction *destination = menu->addAction(tr("Make it the de&stination"));
    destination->setObjectName(QStringLiteral("mnuplacedestination"));
    connect(departure, &QAction::triggered, this, [this, locid] {
        m_services.route->chooseAsDeparture(locid);
        refresh();
    });
    connect(destination, &QAction::triggered, this, [this, locid] {
        m_services.route->chooseAsDestination(locid);
        refresh();
    });
    menu->popup(globalPosition);
}

void fommap::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_scene.outlines)
        loadOutlines();
    // Must come before refresh(), which looks up the search results in these places.
    loadPlaces();
    m_timmap.setInterval(ShownIntervalMs);
    refresh();
    // A scale at its minimum is taken as a view not yet chosen. Both ways of setting it depend on
    // the viewport, so the canvas size is handed over first.
    if (m_canvas->view().scale() <= MapView::MinScale) {
        m_canvas->view().setViewport(m_canvas->size());
        if (m_scene.route.empty())
            cmdworld_Click();
        else
            cmdfitroute_Click();
    }
}

void fommap::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timmap.setInterval(HiddenIntervalMs);
    saveGeometry();
}

void fommap::closeEvent(QCloseEvent *event)
{
    saveGeometry();
    hide();
    event->ignore();
}

void fommap::saveGeometry() const
{
    // A window never opened still has its default size; writing that would replace the geometry
    // kept from an earlier run.
    if (m_services.settingsFile.isEmpty() || !m_placed)
        return;
    QSettings settings(m_services.settingsFile, QSettings::IniFormat);
    settings.setValue(GeometryKey, QWidget::saveGeometry());
}

bool fommap::restoreGeometry()
{
    if (m_services.settingsFile.isEmpty())
        return false;
    const QSettings settings(m_services.settingsFile, QSettings::IniFormat);
    const QByteArray geometry = settings.value(GeometryKey).toByteArray();
    // False, for no stored value or one Qt rejects, makes open() fall back to 900 by 680.
    return !geometry.isEmpty() && QWidget::restoreGeometry(geometry);
}
