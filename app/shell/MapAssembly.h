// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map of the flight put together with the program's screens: it reads the
// route from the main screen's views of its places and figures, the results
// from the searches and the aircraft from the main screen's link, chooses places
// through the main screen's own routines, and opens from the main screen's map
// button and the strip's menu.

#include "map/fommap.h"
#include "seams/RouteFigures.h"

#include <QObject>

#include <memory>

class ProgramHub;

class MapAssembly : public QObject,
                    public MapRoute,
                    public MapSearchResults,
                    public MapLink,
                    public MapPlaceDetails
{
    Q_OBJECT

public:
    // The map over a loaded strip and its main screen, owned by the main screen.
    // It is made at once, so that its track covers the flight from the start.
    static MapAssembly *attach(ProgramHub &strip);

    fommap &map() const { return *m_map; }

    std::optional<MapRouteEnd> departure() const override { return routeEnd(0); }
    std::optional<MapRouteEnd> destination() const override { return routeEnd(1); }
    QString headingText() const override;
    QString distanceText() const override;
    void chooseAsDeparture(int locid) override;
    void chooseAsDestination(int locid) override;
    std::vector<int> shownPlaces() const override;
    std::optional<AircraftFix> aircraft() override;
    std::optional<GeoPoint> towerView() override;
    QStringList runways(int locid) override;

private:
    explicit MapAssembly(ProgramHub &strip);
    std::optional<MapRouteEnd> routeEnd(int end) const;
    // The active place of that area and name, or 0.
    int locidOf(const QString &area, const QString &name) const;
    bool linkUp() const;

    ProgramHub &m_strip;
    RouteFigures m_figures;
    std::unique_ptr<fommap> m_map;
};
