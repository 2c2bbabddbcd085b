// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short-range geometry on a locally flat earth for the flight model: offsets,
// distances and bearings in nautical miles and degrees.

#include <cmath>

namespace GeoMath {

inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double FeetPerNm = 6076.12;
inline constexpr double NmPerDegreeLatitude = 60.0;
inline constexpr double MetresPerNm = 1852.0;

inline double radians(double degrees)
{
    return degrees * Pi / 180.0;
}

inline double degrees(double radians)
{
    return radians * 180.0 / Pi;
}

// 0 up to 360.
inline double normalized(double degrees)
{
    double result = std::fmod(degrees, 360.0);
    if (result < 0)
        result += 360.0;
    return result;
}

// -180 up to 180: the turn from one heading to another.
inline double signedDifference(double to, double from)
{
    double difference = normalized(to - from);
    return difference > 180.0 ? difference - 360.0 : difference;
}

struct Offset
{
    double northNm = 0;
    double eastNm = 0;

    double distance() const { return std::hypot(northNm, eastNm); }
    double bearing() const { return normalized(degrees(std::atan2(eastNm, northNm))); }
    // Along and across a track (degrees true): along forward, across to the right.
    double along(double track) const
    {
        return northNm * std::cos(radians(track)) + eastNm * std::sin(radians(track));
    }
    double across(double track) const
    {
        return -northNm * std::sin(radians(track)) + eastNm * std::cos(radians(track));
    }
    // distanceNm away on bearing (degrees true).
    static Offset onBearing(double bearing, double distanceNm)
    {
        return {distanceNm * std::cos(radians(bearing)), distanceNm * std::sin(radians(bearing))};
    }
};

struct Point
{
    double latitude = 0;
    double longitude = 0;
};

// Where (latitude, longitude) lies as seen from (fromLatitude, fromLongitude).
inline Offset offsetBetween(double fromLatitude, double fromLongitude, double latitude,
                            double longitude)
{
    double eastDegrees = std::fmod(longitude - fromLongitude + 540.0, 360.0) - 180.0;
    return {(latitude - fromLatitude) * NmPerDegreeLatitude,
            eastDegrees * NmPerDegreeLatitude * std::cos(radians(fromLatitude))};
}

// The point offset lies from (fromLatitude, fromLongitude): offsetBetween turned round.
inline Point pointAt(double fromLatitude, double fromLongitude, const Offset &offset)
{
    return {fromLatitude + offset.northNm / NmPerDegreeLatitude,
            fromLongitude + offset.eastNm / NmPerDegreeLatitude / std::cos(radians(fromLatitude))};
}

inline double distanceNm(double fromLatitude, double fromLongitude, double latitude,
                         double longitude)
{
    return offsetBetween(fromLatitude, fromLongitude, latitude, longitude).distance();
}

} // namespace GeoMath
