// SPDX-License-Identifier: GPL-3.0-or-later
// The scenery: reading airports and runway ends from a location store, the
// ground under a point, and the runway ends near and ahead of the aircraft.

#include "FlightSimulation.h"
#include "GeoMath.h"
#include "Scenery.h"
#include "TestScenery.h"

#include "nav/MagneticModel.h"
#include "storefile/LocationSchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Lets a QList of airports serve as a test data column in groundAlongALine_data; Qt derives the
// list's metatype from that of its element. The macro has to stand outside any namespace and
// before that use.
Q_DECLARE_METATYPE(SceneryAirport)

namespace {

// A place as the Locations table stores it: a hemisphere letter and unsigned parts instead of a
// signed number. The last part is hundredths of a minute, though it goes into the columns named
// latseconds and longseconds. South's W 70, 45, 50 means -(70 + 45/60 + 50/6000), about -70.7583.
struct LocationRow
{
    int locid;
    const char *name;
    const char *latHemisphere;
    int latDegrees, latMinutes, latHundredths;
    const char *longHemisphere;
    int longDegrees, longMinutes, longHundredths;
    int elevation;
    bool airport;
    bool active;
};

struct RunwayRow
{
    int locid;
    const char *runway;
    int length, heading, elevation;
    // Variants rather than doubles, so that a row can leave its position out: an empty QVariant is
    // bound as NULL.
    QVariant latitude, longitude;
};

void insertLocation(QSqlDatabase &db, const LocationRow &row)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO Locations (locid, area, Name, latreagon, latdegrees, latminutes, latseconds,"
        " longreagon, longdegrees, longminutes, longseconds, elevation, isairport, active)"
        " VALUES (?, 'Test', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Values are bound by position, so this list must keep the order of the column names above.
    // The area is fixed in the statement, which leaves thirteen values for fourteen columns.
    for (const QVariant &value :
         {QVariant(row.locid), QVariant(QString::fromLatin1(row.name)),
          QVariant(QString::fromLatin1(row.latHemisphere)), QVariant(row.latDegrees),
          QVariant(row.latMinutes), QVariant(row.latHundredths),
          QVariant(QString::fromLatin1(row.longHemisphere)), QVariant(row.longDegrees),
          QVariant(row.longMinutes), QVariant(row.longHundredths), QVariant(row.elevation),
          QVariant(row.airport ? 1 : 0), QVariant(row.active ? 1 : 0)})
        query.addBindValue(value);
    // A failing QVERIFY returns from this helper alone. The failure is recorded, but initTestCase
    // carries on with its next insert.
    QVERIFY(query.exec());
}

// The hemisphere and whole degrees come from the location, the exact threshold from the row
// itself. A runway therefore has to be passed with the location whose locid it carries, as nothing
// here checks that the two agree.
void insertRunway(QSqlDatabase &db, const RunwayRow &row, const LocationRow &at)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO Runways (LocID, runway, runwaylength, runwayheading, latreagon, latdegrees,"
        " longreagon, longdegrees, elevation, Runwaylatreal, Runwaylongreal)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &value :
         {QVariant(row.locid), QVariant(QString::fromLatin1(row.runway)), QVariant(row.length),
          QVariant(row.heading), QVariant(QString::fromLatin1(at.latHemisphere)),
          QVariant(at.latDegrees), QVariant(QString::fromLatin1(at.longHemisphere)),
          QVariant(at.longDegrees), QVariant(row.elevation), row.latitude, row.longitude})
        query.addBindValue(value);
    QVERIFY(query.exec());
}

// Field and South should load. Closed fails on the active flag alone and Tower on the airport flag
// alone, so each filter is tested by itself. South lies in the negative hemispheres and off the
// whole degrees, which brings out sign and rounding mistakes.
const LocationRow Field{1, "[Test] Field", "N", 47, 0, 0, "E", 8, 0, 0, 1400, true, true};
const LocationRow Closed{2, "[Test] Closed", "N", 47, 30, 0, "E", 8, 0, 0, 9000, true, false};
const LocationRow Tower{3, "[Test] Tower", "N", 46, 50, 0, "E", 8, 0, 0, 5000, false, true};
const LocationRow South{4, "[Test] South", "S", 33, 30, 0, "W", 70, 45, 50, 1555, true, true};

} // namespace

class TestSceneryStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, and they share the store it writes. A slot ending
    // in _data fills the table for the slot of the same name, which then runs once per row.
    void initTestCase();
    void readsActiveAirportsAndRunways();
    void runwaysTakeTheVariationAtWholeDegrees();
    void refusesWhatIsNotAStore_data();
    void refusesWhatIsNotAStore();
    void groundUnderAPoint_data();
    void groundUnderAPoint();
    void groundAlongALine_data();
    void groundAlongALine();
    void runwayEndAhead_data();
    void runwayEndAhead();

private:
    // Removes the folder and the store in it when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_store;
};

void TestSceneryStore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_store = m_dir.filePath(QStringLiteral("Locations.mdb"));
    {
        // The inner block makes the connection handle go out of scope before removeDatabase, which
        // would otherwise warn that the connection is still in use. The queries live in the insert
        // helpers and are gone by then too.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(m_store);
        QVERIFY(db.open());
        QString error;
        QVERIFY2(createLocationTables(db, &error), qPrintable(error));
        // Field goes in before South, in both insertion and locid order; the tests below pick
        // airports and runways by index and rely on it.
        for (const LocationRow &row : {Field, Closed, Tower, South})
            insertLocation(db, row);
        insertRunway(db, {1, "09", 10000, 90, 1400, 47.0, 8.0}, Field);
        // The threshold of 27 is the far end of 09, so it lies 10000 feet east of longitude 8.0 on
        // the same parallel.
        insertRunway(
            db, {1, "27", 10000, 270, 1400, 47.0, 8.0 + TestScenery::degreesEastFor(10000)}, Field);
        insertRunway(db, {1, "H1", 100, 0, 1400, QVariant(), QVariant()}, Field); // no spot
        insertRunway(db, {2, "18", 5000, 180, 9000, 47.5, 8.0}, Closed);
        // Places other than airports carry a blank runway row so they show in lists.
        insertRunway(db, {3, "   ", 0, 0, 5000, 46.8, 8.0}, Tower);
        insertRunway(db, {4, "36", 6000, 360, 1555, -33.5, -70.7583}, South);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

void TestSceneryStore::readsActiveAirportsAndRunways()
{
    Scenery scenery;
    QString error;
    QVERIFY2(scenery.load(m_store, &error), qPrintable(error));
    QCOMPARE(scenery.airports().size(), size_t(2)); // not the closed airport, not the tower
    QCOMPARE(scenery.airports()[0].name, QStringLiteral("[Test] Field"));
    const SceneryAirport &south = scenery.airports()[1];
    QCOMPARE(south.latitude, -33.5);
    // Compared with a tolerance because the same sum taken in another order may differ in its last
    // bits.
    QVERIFY(qAbs(south.longitude - -(70 + 45 / 60.0 + 50 / 6000.0)) < 1e-12);
    QCOMPARE(south.elevationFeet, 1555.0);

    // Three of the six rows remain: 09, 27 and 36. H1 has no position, and the other two belong to
    // the closed airport and the tower.
    QCOMPARE(scenery.runways().size(), size_t(3));
    const SceneryRunway &south36 = scenery.runways()[2];
    QCOMPARE(south36.designator, QStringLiteral("36"));
    // The whole degrees keep the stored counts with the sign of the hemisphere. Rounding down
    // would give -34 and -71 here and look up the variation at another point.
    QCOMPARE(south36.wholeLatitude, -33);
    QCOMPARE(south36.wholeLongitude, -70);
    QCOMPARE(south36.lengthFeet, 6000.0);
}

void TestSceneryStore::runwaysTakeTheVariationAtWholeDegrees()
{
    FlightSimulation sim;
    sim.loadMagneticModel(QStringLiteral(NAVORIA_DATA_FOLDER "/"));
    QString error;
    QVERIFY2(sim.loadScenery(m_store, &error), qPrintable(error));
    // A second model, loaded from the same folder, gives the expected value independently of the
    // simulation.
    MagneticModel model;
    model.loadmagmodel(QStringLiteral(NAVORIA_DATA_FOLDER "/"));
    const double variation = model.magneticdeclination(47, 8);
    // With a variation of zero the comparisons below would pass even if it were never applied, so
    // a model that yields nothing must fail here.
    QVERIFY(variation != 0);
    // The stored 90 is magnetic; adding the variation gives the true heading.
    QCOMPARE(sim.scenery().runways()[0].trueHeading, 90 + variation);
    sim.placeOnRunway(0);
    QCOMPARE(sim.status().trueHeading, 90 + variation);
    QCOMPARE(sim.status().altitudeFeet, 1400.0);
    QVERIFY(sim.status().onGround);
}

void TestSceneryStore::refusesWhatIsNotAStore_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // Empty content means that no file is written at all, so the path leads nowhere.
    QTest::newRow("missing") << QStringLiteral("missing.mdb") << QByteArray();
    QTest::newRow("not a database") << QStringLiteral("text.mdb") << QByteArray("not sqlite\n");
}

void TestSceneryStore::refusesWhatIsNotAStore()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(fileName);
    if (!content.isEmpty()) {
        // The file object ends with this block, which closes it and flushes the content before
        // load opens the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Starts from a filled scenery, so that a failed load which cleared or half replaced it would
    // show in the runway count.
    Scenery scenery = TestScenery::make();
    QString error;
    QVERIFY(!scenery.load(path, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(scenery.runways().size(), size_t(2)); // left as it was

    // A simulation that had no scenery stays empty after the refusal, and its ground is then at 0
    // feet.
    FlightSimulation sim;
    QVERIFY(!sim.loadScenery(path, &error));
    QVERIFY(sim.scenery().isEmpty());
    QCOMPARE(sim.status().groundElevationFeet, 0.0);
}

void TestSceneryStore::groundUnderAPoint_data()
{
    QTest::addColumn<double>("northNm");
    QTest::addColumn<double>("eastFeet"); // from the threshold of runway 09
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("within");
    QTest::addColumn<bool>("onRunway");
    QTest::newRow("threshold") << 0.0 << 0.0 << 1400.0 << 0.0 << true;
    QTest::newRow("far end") << 0.0 << 10000.0 << 1400.0 << 0.0 << true;
    // Only 400 feet past the end, so whatever margin counts as runway must be shorter than that.
    QTest::newRow("beyond the overrun") << 0.0 << 10400.0 << 1400.0 << 0.0 << false;
    QTest::newRow("beside the runway") << 0.05 << 5000.0 << 1400.0 << 0.0 << false;
    // Halfway between the field at 1400 feet and the coast at 0, 30 NM north of it, both places
    // weigh the same: 700.
    QTest::newRow("north of the field, level with the coast")
        << 15.0 << 5000.0 << 700.0 << 40.0 << false;
    QTest::newRow("at the coast") << 30.0 << 0.0 << 0.0 << 0.0 << false;
    // Beyond both, the nearer field still counts for most.
    QTest::newRow("60 NM south of the field") << -60.0 << 0.0 << 969.0 << 60.0 << false;
    QTest::newRow("out of reach of every place") << -600.0 << 0.0 << 0.0 << 0.0 << false;
}

void TestSceneryStore::groundUnderAPoint()
{
    QFETCH(double, northNm);
    QFETCH(double, eastFeet);
    QFETCH(double, elevation);
    QFETCH(double, within);
    QFETCH(bool, onRunway);
    const Scenery scenery = TestScenery::make();
    // One NM is a minute of latitude, so 15 NM north adds 0.25 degrees. East is given in feet and
    // converted by the scenery's own helper.
    const Surface surface =
        scenery.surfaceAt(TestScenery::FieldLatitude + northNm / 60,
                          TestScenery::FieldLongitude + TestScenery::degreesEastFor(eastFeet));
    // The extra half foot leaves room for rounding in the rows whose tolerance is 0.
    QVERIFY2(qAbs(surface.elevationFeet - elevation) <= within + 0.5,
             qPrintable(QString::number(surface.elevationFeet)));
    QCOMPARE(surface.onRunway, onRunway);
}

// Walking a line in steps of 0.02 NM, the ground never jumps (no walls where a
// place comes into reach) and never falls to the sea between high places.
void TestSceneryStore::groundAlongALine_data()
{
    QTest::addColumn<QList<SceneryAirport>>("airports");
    QTest::addColumn<double>("fromLatitude");
    QTest::addColumn<double>("fromLongitude");
    QTest::addColumn<double>("toLatitude");
    QTest::addColumn<double>("toLongitude");
    QTest::addColumn<double>("lowest");
    const SceneryAirport field{1, QStringLiteral("[Test] Field"), 47.0, 8.0, 1400};
    const SceneryAirport coast{2, QStringLiteral("[Test] Coast"), 47.5, 8.0, 0};
    QTest::newRow("from far south over the field to the coast")
        << QList<SceneryAirport>{field, coast} << 45.5 << 8.0 << 47.6 << 8.0 << 0.0;
    const SceneryAirport denver{11175, QStringLiteral("[Denver] Denver International Airport"),
                                39.85, -104.6667, 5431};
    const SceneryAirport centennial{11174, QStringLiteral("[Denver] Centennial Airport"), 39.5667,
                                    -104.8333, 5885};
    const SceneryAirport springs{
        11173, QStringLiteral("[Colorado Springs] City of Colorado Springs Municipal Airport"),
        38.8, -104.7, 6187};
    // The limit of 5400 lies just under Denver's 5431, the lowest of the three fields.
    QTest::newRow("Denver to Colorado Springs")
        << QList<SceneryAirport>{denver, centennial, springs} << 39.85 << -104.6667 << 38.8
        << -104.7 << 5400.0;
    // Without Centennial the middle of the line is over 30 NM from both fields, which is where a
    // drop towards the sea would show.
    QTest::newRow("two high fields alone, 60 NM apart")
        << QList<SceneryAirport>{denver, springs} << 39.85 << -104.6667 << 38.8 << -104.7 << 5400.0;
}

void TestSceneryStore::groundAlongALine()
{
    QFETCH(QList<SceneryAirport>, airports);
    QFETCH(double, fromLatitude);
    QFETCH(double, fromLongitude);
    QFETCH(double, toLatitude);
    QFETCH(double, toLongitude);
    QFETCH(double, lowest);
    Scenery scenery;
    for (const SceneryAirport &airport : std::as_const(airports))
        scenery.addAirport(airport);
    const double lengthNm =
        GeoMath::distanceNm(fromLatitude, fromLongitude, toLatitude, toLongitude);
    // Truncated to whole steps, so a step is never shorter than 0.02 NM. The first line covers 2.1
    // degrees of latitude, 126 NM, or about 6300 steps.
    const int steps = int(lengthNm / 0.02);
    double before = scenery.surfaceAt(fromLatitude, fromLongitude).elevationFeet;
    double least = before;
    for (int i = 1; i <= steps; ++i) {
        // The cast matters: dividing two ints would give 0 up to the last step.
        const double along = double(i) / steps;
        const double latitude = fromLatitude + (toLatitude - fromLatitude) * along;
        const double longitude = fromLongitude + (toLongitude - fromLongitude) * along;
        const double ground = scenery.surfaceAt(latitude, longitude).elevationFeet;
        // A step is about 121 feet long, so 25 feet allows a slope of roughly one in five. The
        // message gives both heights and the distance along the line where the jump was found.
        QVERIFY2(std::abs(ground - before) < 25,
                 qPrintable(QStringLiteral("%1 ft to %2 ft at %3 NM")
                                .arg(before)
                                .arg(ground)
                                .arg(along * lengthNm)));
        least = std::min(least, ground);
        before = ground;
    }
    // The start point counts too, since least begins with its height.
    QVERIFY2(least >= lowest, qPrintable(QString::number(least)));
}

void TestSceneryStore::runwayEndAhead_data()
{
    QTest::addColumn<double>("eastNm"); // from the field's western threshold
    QTest::addColumn<double>("heading");
    QTest::addColumn<QString>("runway"); // empty: none
    // The heading is 10 degrees off the runway's 90, so the match must not ask for exact
    // alignment.
    QTest::newRow("west of the field flying east") << -8.0 << 80.0 << QStringLiteral("09");
    // Distances count from the western threshold. The end of 27 is about 1.65 NM east of it, which
    // leaves some 7.35 NM to go, within the reach of 10.
    QTest::newRow("east of the field flying west") << 9.0 << 270.0 << QStringLiteral("27");
    QTest::newRow("beyond reach") << -12.0 << 90.0 << QString();
    QTest::newRow("flying away") << -5.0 << 270.0 << QString();
    QTest::newRow("crossing at right angles") << -5.0 << 0.0 << QString();
}

void TestSceneryStore::runwayEndAhead()
{
    QFETCH(double, eastNm);
    QFETCH(double, heading);
    QFETCH(QString, runway);
    const Scenery scenery = TestScenery::make();
    const std::optional<int> found = scenery.runwayEndAhead(
        TestScenery::FieldLatitude,
        TestScenery::FieldLongitude + TestScenery::degreesEastFor(eastNm * GeoMath::FeetPerNm),
        heading, 10);
    // The index is dereferenced only when one was found. Otherwise an empty string stands in,
    // which equals the empty name in the rows that expect no runway.
    QCOMPARE(found ? scenery.runways()[size_t(*found)].designator : QString(), runway);
}

QTEST_GUILESS_MAIN(TestSceneryStore)
#include "test_scenery.moc"
