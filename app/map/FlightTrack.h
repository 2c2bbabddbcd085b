// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The track the aircraft has flown this flight, as the map keeps it from the
// positions the link reports.

#include "MapProjection.h"

#include <vector>

class FlightTrack
{
public:
    // A jump longer than this between two reports is a placement (a new
    // situation, a runway placement), not flight: the track starts again there.
    static constexpr double JumpDegrees = 1.0;
    // Reports closer than this to the last kept point add nothing.
    static constexpr double StepDegrees = 0.0005;
    static constexpr size_t MaxPoints = 20000;

    void add(const GeoPoint &position);
    void clear() { m_points.clear(); }
    // World coordinates with x continuous across the antimeridian.
    const std::vector<QPointF> &world() const { return m_points; }

private:
    std::vector<QPointF> m_points;
    GeoPoint m_last;
};
