// SPDX-License-Identifier: GPL-3.0-or-later
#include "Course.h"

#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Course signs: latitudes north positive, longitudes west positive. The two ends
// test their letters differently (departure "unless N/W", destination "when S/E"),
// which only matters for a letter that is neither; kept as the screens expect.
struct CourseAngles
{
    double lat1, lon1, lat2, lon2;
};

CourseAngles courseAngles(const RoutePositions &route)
{
    const double lat1 = route.departureLatitude.unsignedDegrees();
    const double lon1 = route.departureLongitude.unsignedDegrees();
    const double lat2 = route.destinationLatitude.unsignedDegrees();
    const double lon2 = route.destinationLongitude.unsignedDegrees();
    return {
        route.departureLatitude.letter == hemisphere::North ? lat1 : -lat1,
        route.departureLongitude.letter == hemisphere::West ? lon1 : -lon1,
        route.destinationLatitude.letter == hemisphere::South ? -lat2 : lat2,
        route.destinationLongitude.letter == hemisphere::East ? -lon2 : lon2,
    };
}

} // namespace

DeclinationPosition declinationPosition(const RoutePositions &route)
{
    const double latitude = route.departureLatitude.degrees;
    const double longitude = route.departureLongitude.degrees;
    return {route.departureLatitude.letter == hemisphere::North ? latitude : -latitude,
            route.departureLongitude.letter == hemisphere::West ? -longitude : longitude};
}

TrueCourse computeTrueCourse(const RoutePositions &route)
{
    const CourseAngles a = courseAngles(route);
    if (a.lat1 == a.lat2 && a.lon1 == a.lon2)
        return {true, 0.0, 0.0};

    const double phi1 = a.lat1 / DegreesPerRadian573;
    const double phi2 = a.lat2 / DegreesPerRadian573;
    const double delta = (a.lon1 - a.lon2) / DegreesPerRadian573;

    // Ends a hair apart or exactly antipodal can round the cosine of the central
    // angle past +-1; clamping keeps the arc cosine defined.
    const double x = std::clamp(std::sin(phi1) * std::sin(phi2) +
                                    std::cos(phi1) * std::cos(phi2) * std::cos(delta),
                                -1.0, 1.0);
    const double d = std::acos(x);

    const double divisor = std::sin(d) * std::cos(phi1);
    // At a pole or with d = 0 the course is undefined; c then falls to the guards.
    const double c = divisor == 0.0 ? (std::sin(phi2) - std::sin(phi1) * x >= 0 ? 1.0 : -1.0)
                                    : (std::sin(phi2) - std::sin(phi1) * x) / divisor;
    double course = 0.0;
    if (c >= 1.0)
        course = 0.0;
    else if (c > -1.0)
        course = std::numbers::pi / 2 - std::atan(c / std::sqrt(1 - c * c));
    else
        course = std::numbers::pi;
    course *= DegreesPerRadian573;
    if (std::sin(delta) < 0)
        course = 360.0 - course;

    return {false, course, d * 60.0 * DegreesPerRadian573};
}

double magneticHeading(double trueCourse, double declination)
{
    if (declination < 0) {
        const double heading = trueCourse + std::fabs(declination);
        return heading > 360.0 ? heading - 360.0 : heading;
    }
    const double heading = trueCourse - std::fabs(declination);
    return heading < 0.0 ? 360.0 - std::fabs(heading) : heading;
}

courseresult formatCourse(double heading, double distance)
{
    return {formatPattern(heading, 0, false) + QStringLiteral(" Deg"),
            formatPattern(distance, 2, true) + QStringLiteral(" NM")};
}

courseresult spotOnCourse()
{
    return {QStringLiteral("00"), QStringLiteral("Spot on")};
}
