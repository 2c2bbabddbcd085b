// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map of the flight: an ordinary window of its own with the world, the
// store's places, the route and its figures, the search results shown, and
// live from the link the aircraft, its track and the tower viewpoint. A click
// on a place makes it the departure or the destination through the main
// screen's own routines.

#include "FlightTrack.h"
#include "MapPlaces.h"
#include "MapScene.h"
#include "MapSources.h"
#include "WorldOutlines.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <unordered_map>

class LocationCache;
class MapCanvas;
class QLabel;
class QPushButton;

// What the map is built over; every pointer must outlive the window.
struct MapServices
{
    // The places to show, read again each time the window opens (the store's
    // cache is rebuilt after maintenance).
    std::function<std::vector<MapPlace>()> places;
    MapRoute *route = nullptr;
    MapSearchResults *search = nullptr;
    MapLink *link = nullptr;
    MapPlaceDetails *details = nullptr;
    QString worldFile;    // world.dat
    QString settingsFile; // where the window's size and place are kept
};

// The store's active places for the map, with how many runway rows each has
// (which decides the places that show at a wide view).
std::vector<MapPlace> mapPlacesFrom(const LocationCache &cache,
                                    const std::unordered_map<int, int> &runwayCounts);

class fommap : public QWidget
{
    Q_OBJECT

public:
    // The link is read this often while the map shows, and less often while it
    // is hidden, so that the track covers the whole flight.
    static constexpr int ShownIntervalMs = 250;
    static constexpr int HiddenIntervalMs = 1000;

    explicit fommap(MapServices services, QWidget *parent = nullptr);

    // Shows the window where the user left it (the first time: the route fitted,
    // or the whole world) and raises it.
    void open();

    // Reads the sources again: route, search results, aircraft, tower.
    void refresh();

    void cmdfollow_Click();
    void cmdfitroute_Click();
    void cmdworld_Click();

    MapCanvas *picmap() const { return m_canvas; }
    QPushButton *cmdfollow() const { return m_cmdfollow; }
    QPushButton *cmdfitroute() const { return m_cmdfitroute; }
    const MapScene &scene() const { return m_scene; }
    const MapPlaces &places() const { return m_places; }
    const FlightTrack &track() const { return m_track; }
    // The hover text of a place: name, area and runways.
    QString placeTip(int place) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadPlaces();
    void loadOutlines();
    void keepAircraftInView();
    void offerPlace(int place, const QPoint &globalPosition);
    void showTip(int place, const QPoint &globalPosition);
    void saveGeometry() const;
    bool restoreGeometry();
    std::vector<QPointF> routeWorldPoints() const;

    MapServices m_services;
    WorldOutlines m_outlines;
    MapPlaces m_places;
    FlightTrack m_track;
    MapScene m_scene;
    MapCanvas *m_canvas = nullptr;
    QPushButton *m_cmdfollow = nullptr;
    QPushButton *m_cmdfitroute = nullptr;
    QPushButton *m_cmdworld = nullptr;
    QLabel *m_lblstatus = nullptr;
    QTimer m_timmap;
    bool m_placed = false;
    int m_hoveredPlace = -1;
};
