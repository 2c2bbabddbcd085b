// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlightTrack.h"

#include "GreatCircle.h"

#include <cmath>

// Thins the reported positions into one line of world points: near repeats are dropped, a long
// jump starts the line again, and x is shifted by whole worlds to stay continuous.
void FlightTrack::add(const GeoPoint &position)
{
    if (!m_points.empty()) {
        const double moved = greatcircle::arcDegrees(m_last, position);
        if (moved < StepDegrees)
            return;
        if (moved > JumpDegrees)
            m_points.clear();
    }
    QPointF world = mapprojection::toWorld(position);
    // After x 0.999 a point at 0.001 differs by -0.998, which rounds to -1, so 1.001 is kept.
    if (!m_points.empty())
        world.rx() -= std::round(world.x() - m_points.back().x());
    // A very long flight keeps every other point of its older half.
    if (m_points.size() >= MaxPoints) {
        std::vector<QPointF> kept;
        kept.reserve(MaxPoints);
        // Of 20000 points 15000 stay: 5000 of the older half and the 10000 newer ones.
        for (size_t i = 0; i < m_points.size(); ++i)
            if (i % 2 == 0 || i >= m_points.size() / 2)
                kept.push_back(m_points[i]);
        m_points = std::move(kept);
    }
    m_points.push_back(world);
    m_last = position;
}
