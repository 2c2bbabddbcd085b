// SPDX-License-Identifier: GPL-3.0-or-later
#include "GreatCircle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using Vector = std::array<double, 3>;

// Works on unit vectors from the centre of the sphere, where a great circle is a plane turn and
// neither the poles nor the antimeridian need special formulas. along turns one end towards the
// other by part of the angle between them. worldLine samples that turn, makes the longitudes
// continuous, cuts the line at the latitude limit and only then projects it.
constexpr double Radians = std::numbers::pi / 180;

Vector unit(const GeoPoint &point)
{
    const double phi = point.latitude * Radians;
    const double lambda = point.longitude * Radians;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

// atan2 takes its angles from ratios, so a vector whose length has drifted slightly from 1 still
// gives the right position. The longitude comes out between -180 and 180.
GeoPoint position(const Vector &v)
{
    const double latitude = std::atan2(v[2], std::hypot(v[0], v[1])) / Radians;
    return {latitude, std::atan2(v[1], v[0]) / Radians};
}

double dot(const Vector &a, const Vector &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double length(const Vector &v)
{
    return std::sqrt(dot(v, v));
}

Vector cross(const Vector &a, const Vector &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The unit vector at right angles to a in the plane of the circle towards b.
Vector towards(const Vector &a, const Vector &b)
{
    const double along = dot(a, b);
    Vector rest{b[0] - along * a[0], b[1] - along * a[1], b[2] - along * a[2]};
    if (length(rest) < 1e-12) {
        // b is a or its antipode: head for the north pole, or from a pole along Greenwich.
        const Vector north{0, 0, 1};
        const Vector greenwich{1, 0, 0};
        // The aim must not lie along a, or nothing would be left after taking a's share out and
        // the division below would fail. Hence Greenwich on the equator when a is a pole.
        const Vector aim = std::abs(a[2]) > 1 - 1e-12 ? greenwich : north;
        const double onA = dot(a, aim);
        rest = {aim[0] - onA * a[0], aim[1] - onA * a[1], aim[2] - onA * a[2]};
    }
    const double size = length(rest);
    return {rest[0] / size, rest[1] / size, rest[2] / size};
}

// The arc cosine of the dot product alone would lose tiny angles to rounding; FlightTrack compares
// steps of 0.0005 degrees.
double angle(const Vector &a, const Vector &b)
{
    return std::atan2(length(cross(a, b)), dot(a, b));
}

// Where the segment from inside to outside meets the latitude limit, by linear
// interpolation between two close samples.
GeoPoint onLimit(const GeoPoint &inside, const GeoPoint &outside)
{
    const double limit = std::copysign(mapprojection::LatitudeLimit, outside.latitude);
    // The two points lie on different sides of the limit, so their latitudes differ and the
    // divisor is not zero.
    const double t = (limit - inside.latitude) / (outside.latitude - inside.latitude);
    return {limit, inside.longitude + t * (outside.longitude - inside.longitude)};
}

bool insideBand(const GeoPoint &point)
{
    return std::abs(point.latitude) <= mapprojection::LatitudeLimit;
}

} // namespace

namespace greatcircle {

GeoPoint along(const GeoPoint &a, const GeoPoint &b, double fraction)
{
    const Vector from = unit(a);
    const Vector to = unit(b);
    const Vector side = towards(from, to);
    const double theta = angle(from, to) * fraction;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return position(
        {c * from[0] + s * side[0], c * from[1] + s * side[1], c * from[2] + s * side[2]});
}

double arcDegrees(const GeoPoint &a, const GeoPoint &b)
{
    return angle(unit(a), unit(b)) / Radians;
}

std::vector<std::vector<QPointF>> worldLine(const GeoPoint &a, const GeoPoint &b,
                                            double stepDegrees)
{
    // An arc of 1.2 degrees at 0.5 a step gives 3 steps. Two equal positions still give one.
    const int steps = std::max(1, static_cast<int>(std::ceil(arcDegrees(a, b) / stepDegrees)));
    // Longitudes made continuous: each within half a turn of the one before.
    std::vector<GeoPoint> samples;
    samples.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        // The last sample is b itself, so rounding cannot move the end of the line.
        GeoPoint point = i == steps ? b : along(a, b, static_cast<double>(i) / steps);
        // After 179, a longitude of -179 differs by -358, which rounds to -1 turn, so it becomes
        // 181.
        if (!samples.empty())
            point.longitude -= 360 * std::round((point.longitude - samples.back().longitude) / 360);
        samples.push_back(point);
    }

    std::vector<std::vector<QPointF>> pieces;
    std::vector<QPointF> piece;
    const auto flush = [&] {
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        piece.clear();
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        const GeoPoint &point = samples[i];
        const bool inside = insideBand(point);
        if (i > 0 && inside != insideBand(samples[i - 1])) {
            const GeoPoint edge =
                inside ? onLimit(point, samples[i - 1]) : onLimit(samples[i - 1], point);
            // Coming back inside, the old piece is closed before the edge point opens a new one.
            // Going out, the edge point ends the current piece.
            if (inside)
                flush();
            piece.push_back(mapprojection::toWorld(edge));
        }
        if (inside)
            piece.push_back(mapprojection::toWorld(point));
    }
    flush();
    // World x from toWorld wraps nothing, so continuous longitudes give continuous x.
    return pieces;
}

} // namespace greatcircle
