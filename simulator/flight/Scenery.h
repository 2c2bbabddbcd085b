// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's world: airports with their elevations and runway ends, read
// from a location store, giving the ground under any point and the runways near it.

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct SceneryAirport
{
    int locid = 0;
    QString name;
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    double elevationFeet = 0;
};

// One end of a runway: the aircraft lands or takes off from its threshold
// along its heading.
struct SceneryRunway
{
    int locid = 0;
    QString designator;
    double latitude = 0; // threshold, degrees (the store's real-number spot)
    double longitude = 0;
    double magneticHeading = 0;
    double trueHeading = 0; // magnetic heading plus the variation at the whole-degree spot
    double lengthFeet = 0;
    double elevationFeet = 0;
    int wholeLatitude = 0;  // signed whole degrees of the stored position,
    int wholeLongitude = 0; // where the variation is taken (as the placement takes it)
};

struct Surface
{
    double elevationFeet = 0;
    bool onRunway = false; // within a runway's strip, or anywhere when no runway is known
};

class Scenery
{
public:
    // Half the width of the strip that counts as runway, and how far the strip
    // extends past either end.
    static constexpr double RunwayHalfWidthFeet = 100;
    static constexpr double RunwayOverrunFeet = 300;
    // The ground between places is worked out at the corners of a lattice this
    // many degrees wide, from the places of known elevation around each corner,
    // and interpolated between the corners, so that it has no steps anywhere.
    static constexpr double TerrainLatticeDegrees = 0.1;
    // A corner takes the places within TerrainNearNm, or when there are fewer
    // than TerrainFewestPlaces, within twice, four times... that distance up to
    // TerrainReachNm. Beyond reach of any place lies sea level.
    static constexpr double TerrainNearNm = 30;
    static constexpr int TerrainFewestPlaces = 3;
    static constexpr double TerrainReachNm = 480;
    // Within this distance of an airport the ground is the airport's elevation
    // (nearer airports shrink it to a quarter of the distance between them), and
    // out to twice it the ground eases into the surrounding lattice.
    static constexpr double AirportPlateauNm = 2;

    // Reads the active airports of the tables Locations and Runways of a location
    // store (read-only). On failure the scenery is left as it was and error says why.
    bool load(const QString &storePath, QString *error);

    void addAirport(const SceneryAirport &airport);
    // A place other than an airport whose elevation is known: it shapes the
    // ground between the airports.
    void addLandmark(double latitude, double longitude, double elevationFeet);
    void addRunway(const SceneryRunway &runway);

    // Sets every runway's true heading from its magnetic heading and the
    // variation (degrees east) the function gives at whole degrees.
    void applyVariation(const std::function<double(double latitude, double longitude)> &variation);

    bool isEmpty() const { return m_airports.empty() && m_runways.empty(); }
    const std::vector<SceneryAirport> &airports() const { return m_airports; }
    const std::vector<SceneryRunway> &runways() const { return m_runways; }

    Surface surfaceAt(double latitude, double longitude) const;
    // Indexes into runways() of the runway ends within radiusNm of the point.
    std::vector<int> runwaysNear(double latitude, double longitude, double radiusNm) const;
    // The nearest runway end within maxNm that lies ahead of the aircraft
    // (within 90 degrees of its track) and that it can land on in its direction
    // of flight (runway heading within 90 degrees of its track).
    std::optional<int> runwayEndAhead(double latitude, double longitude, double trueHeading,
                                      double maxNm) const;

private:
    static qint32 cellOf(double latitude, double longitude);
    template <typename Visit>
    void forCellsAround(double latitude, double longitude, double radiusNm,
                        const QHash<qint32, std::vector<int>> &grid, Visit visit) const;
    double terrainElevation(double latitude, double longitude) const;
    double latticeElevation(double latitude, double longitude) const;
    double cornerElevation(int row, int column) const;
    double placesElevation(double latitude, double longitude) const;
    const std::vector<double> &plateaus() const;

    struct Landmark
    {
        double latitude = 0;
        double longitude = 0;
        double elevationFeet = 0;
    };

    std::vector<SceneryAirport> m_airports;
    std::vector<SceneryRunway> m_runways;
    QHash<qint32, std::vector<int>> m_airportCells;
    QHash<qint32, std::vector<int>> m_runwayCells;
    // Every place of known elevation, the airports among them.
    std::vector<Landmark> m_landmarks;
    QHash<qint32, std::vector<int>> m_landmarkCells;
    // Worked out on first use: each airport's plateau radius, and the lattice
    // corners visited so far.
    mutable std::vector<double> m_plateauNm;
    mutable QHash<qint64, double> m_corners;
    double m_longestRunwayFeet = 0;
};
