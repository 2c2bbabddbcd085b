// SPDX-License-Identifier: GPL-3.0-or-later
// The world database tool on a small fixture: reading its three inputs, the
// value rules, the runway geometry and the store it writes.

#include "Geodesy.h"
#include "nav/MagneticModel.h"
#include "RecordRules.h"
#include "StoreWriter.h"
#include "WorldBuilder.h"
#include "WorldSources.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

// The build has to define the macro as a string literal, since QStringLiteral works on literals
// only. The folder is given without a slash at the end; the helpers add it.
const QString Fixture = QStringLiteral(NAVORIA_DATATOOL_FIXTURE);

// A missing fixture ends the whole run through qFatal. QVERIFY cannot be used here: it leaves the
// function with a plain return, and this one has to return a value.
template <typename Parse> auto parseFixture(const QString &name, Parse parse)
{
    QFile file(Fixture + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return parse(file);
}

QHash<QString, AptAirport> fixtureAirports()
{
    return parseFixture(QStringLiteral("apt.dat"), [](QFile &f) { return readAptDat(f); });
}

QList<Navaid> fixtureNavaids()
{
    return parseFixture(QStringLiteral("nav.dat"), [](QFile &f) { return readNavDat(f); });
}

// The folder gets its closing slash here, as main gives it. Two models are used: "axial-model"
// without declination, so that true and magnetic headings agree, and "dipole-model" with a large
// one.
MagneticModel modelFrom(const QString &folder)
{
    MagneticModel model;
    model.loadmagmodel(Fixture + QLatin1Char('/') + folder + QLatin1Char('/'));
    return model;
}

// Runs the same steps as main, without the store, and builds a new world on each call, so no test
// can disturb another's data.
WorldDatabase fixtureWorld()
{
    QString error;
    const auto listed = readAirportList(Fixture, &error);
    if (!listed)
        qFatal("%s", qPrintable(error));
    MagneticModel model = modelFrom(QStringLiteral("axial-model"));
    return buildWorld(*listed, fixtureAirports(), fixtureNavaids(), model);
}

// The pointer leads into world.runways, so the caller has to keep the world in a variable for as
// long as it uses the row. Gives null when the location has no such designator.
const runwayrecord *findRunway(const WorldDatabase &world, int locid, const QString &designator)
{
    for (const runwayrecord &row : world.runways) {
        if (row.LocID == locid && row.runway == designator)
            return &row;
    }
    return nullptr;
}

// An unreadable file gives an empty hash, so a comparison means something only after both writes
// have been checked.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Lets the data table below store EndCheck values in its columns and fetch them again. It has to
// stand outside any namespace.
Q_DECLARE_METATYPE(EndCheck)

class TestDataTool : public QObject
{
    Q_OBJECT

private slots:
    void readsAptDat()
    {
        const QHash<QString, AptAirport> airports = fixtureAirports();
        // The helipad-only place has no land runway and is left out.
        QCOMPARE(QSet<QString>(airports.keyBegin(), airports.keyEnd()),
                 (QSet<QString>{QStringLiteral("EGTT"), QStringLiteral("KABC"),
                                QStringLiteral("EGSS")}));
        // value() returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the function.
        const AptAirport &field = airports.value(QStringLiteral("EGTT"));
        QCOMPARE(field.elevationFeet, 100);
        QCOMPARE(field.runways.size(), 2); // the cut-short row is skipped
        QCOMPARE(field.runways[0].ends[1].designator, QStringLiteral("27"));
        QCOMPARE(field.runways[0].ends[1].position.longitude, -0.06);
        QCOMPARE(field.runways[1].surface, 3);
        QCOMPARE(field.helipads.size(), 1);
        QCOMPARE(field.helipads[0].orientation, 90.0);
        // The code counts tens of kHz and so cannot hold the last digit of 124.225 MHz;
        // towerFrequencyText puts it back.
        QCOMPARE(field.towerCode, std::optional<int>(12422));
    }

    void readsNavDat()
    {
        const QList<Navaid> navaids = fixtureNavaids();
        QCOMPARE(navaids.size(), 6); // the DME and the garbage line are left out
        // The entries are checked by index, which relies on readNavDat keeping the order of the
        // file.
        QCOMPARE(navaids[0].kind, NavaidKind::Ndb);
        QCOMPARE(navaids[0].frequencyCode, 396);
        QCOMPARE(navaids[0].name, QStringLiteral("LONDON CITY NDB"));
        QCOMPARE(navaids[1].kind, NavaidKind::Vor);
        QCOMPARE(navaids[4].kind, NavaidKind::Localizer);
        QCOMPARE(navaids[4].airport, QStringLiteral("EGTT"));
        QCOMPARE(navaids[4].runway, QStringLiteral("09"));
        QCOMPARE(navaids[5].frequencyCode, 11010);
    }

    void readsAirportList()
    {
        QString error;
        const auto listed = readAirportList(Fixture, &error);
        QVERIFY(listed);
        QCOMPARE(listed->size(), 3); // the small airport is not taken
        QCOMPARE(listed->at(0).country, QStringLiteral("United Kingdom"));
        QCOMPARE(listed->at(0).region, QStringLiteral("England"));
        QCOMPARE(listed->at(2).gpsCode, QStringLiteral("KABC"));
        // Unset, not 0: choosesPlacesAndNamesThem depends on this to see the elevation taken from
        // apt.dat instead.
        QVERIFY(!listed->at(2).elevationFeet);
        // With no folder all three files fail; the result must be empty and the reason filled in.
        QVERIFY(!readAirportList(Fixture + QStringLiteral("/absent"), &error));
        QVERIFY(!error.isEmpty());
    }

    void valueRules()
    {
        QCOMPARE(surfaceName(1), QStringLiteral("Asphalt"));
        QCOMPARE(surfaceName(2), QStringLiteral("Concrete"));
        QCOMPARE(surfaceName(3), QStringLiteral("Grass"));
        QCOMPARE(surfaceName(5), QStringLiteral("Dirt"));
        QCOMPARE(surfaceName(13), QStringLiteral("Mud"));
        // Tower codes ending in 2 or 7 get a final 5, because channels 25 kHz apart end in 25 or
        // 75 there: 12422 is 124.225 and 11827 is 118.275. Codes ending in 0 or 5 get a 0.
        QCOMPARE(towerFrequencyText(12422), QStringLiteral("124.225"));
        QCOMPARE(towerFrequencyText(11827), QStringLiteral("118.275"));
        QCOMPARE(towerFrequencyText(11830), QStringLiteral("118.300"));
        QCOMPARE(towerFrequencyText(12105), QStringLiteral("121.050"));
        QCOMPARE(navFrequencyText(10850), QStringLiteral("108.50"));
        QCOMPARE(navFrequencyText(11005), QStringLiteral("110.05"));
        // NDB codes are whole kHz, so the number is not divided; it only gets two decimals.
        QCOMPARE(ndbFrequencyText(396), QStringLiteral("396.00"));
        QCOMPARE(readableName(QStringLiteral("ST. JOHN'S/TORBAY")),
                 QStringLiteral("St. John's/Torbay"));
        QCOMPARE(readableName(QStringLiteral("ABIDJAN  FELIX-HOUPHOUET")),
                 QStringLiteral("Abidjan Felix-Houphouet"));
        QCOMPARE(runwayDesignator(QStringLiteral("09l")), QStringLiteral("09L"));
        QCOMPARE(runwayDesignator(QStringLiteral("H1-WEST")), QStringLiteral("H1W"));
        // The arguments are the true bearing and the declination, east positive, which is
        // subtracted. 2 less 5 is -3 and wraps to 357; 350 less -20 is 370 and wraps to 10. North
        // is written 360, never 0, so both 359.6 and 0.2 give 360.
        QCOMPARE(wholeMagneticHeading(90.4, 0), 90);
        QCOMPARE(wholeMagneticHeading(2, 5), 357);
        QCOMPARE(wholeMagneticHeading(359.6, 0), 360);
        QCOMPARE(wholeMagneticHeading(0.2, 0), 360);
        QCOMPARE(wholeMagneticHeading(350, -20), 10);
        QCOMPARE(areaName(QStringLiteral("France"), QStringLiteral("Normandy"), false),
                 QStringLiteral("France"));
        QCOMPARE(areaName(QStringLiteral("United States"), QStringLiteral("California"), true),
                 QStringLiteral("United States - California"));
        // 0.08 degree is 4.8 minutes, hence 4 minutes and 80 hundredths. The sign goes into the
        // letter and the numbers stay positive.
        const MinuteCoordinate west = minuteCoordinate(-0.08, hemisphere::East, hemisphere::West);
        QCOMPARE(west.letter, QStringLiteral("W"));
        QCOMPARE(west.minutes, 4);
        QCOMPARE(west.hundredths, 80);
        // 0.94083 degree is 56.4498 minutes. The hundredths are cut to 44, not rounded to 45.
        const MinuteCoordinate south =
            minuteCoordinate(-33.94083, hemisphere::North, hemisphere::South);
        QCOMPARE(south.letter, QStringLiteral("S"));
        QCOMPARE(south.degrees, 33);
        QCOMPARE(south.minutes, 56);
        QCOMPARE(south.hundredths, 44);
        // 0.99999 degree is 59.9994 minutes. Cutting gives 59.99; rounding would carry to 60
        // minutes and need a new degree.
        QCOMPARE(minuteCoordinate(51.99999, hemisphere::North, hemisphere::South).hundredths, 99);
        // The town is set in brackets of its own, so brackets within it are removed to keep the
        // name's form clear.
        QCOMPARE(placeName(QStringLiteral("Odd [Town]"), QStringLiteral("Field")),
                 QStringLiteral("[Odd Town] Field"));
        // Only a name that is wholly in parentheses counts as no place; a remark in parentheses
        // after a real name stays, as the next case shows.
        QCOMPARE(regionPlaceName(QStringLiteral("(unassigned)")), QString());
        QCOMPARE(regionPlaceName(QStringLiteral(" Baku (city) ")), QStringLiteral("Baku (city)"));
        // The words are compared between two sources, so accents and capitals are removed. "de" is
        // too short to count, and the words for airport would match nearly everywhere.
        QCOMPARE(significantWords(QStringLiteral("Aéroport de Épinal-Mirecourt Airport")),
                 (QStringList{QStringLiteral("epinal"), QStringLiteral("mirecourt")}));
    }

    // QTest finds this table by its name, the test's name followed by _data, so the two must be
    // renamed together.
    void checksDesignatorsAgainstBearings_data()
    {
        QTest::addColumn<QString>("designator");
        QTest::addColumn<double>("trueBearing");
        QTest::addColumn<double>("declination"); // east positive
        QTest::addColumn<EndCheck>("expected");
        // The number times ten is compared with the bearing flown. 09 means 90, and 92 is 2
        // degrees away, within the 15 allowed.
        QTest::newRow("agrees") << QStringLiteral("09") << 92.0 << 0.0 << EndCheck::Agrees;
        // True 250 with 20 degrees west is 270 magnetic, an exact fit for 27; the letter L plays
        // no part.
        QTest::newRow("magnetic") << QStringLiteral("27L") << 250.0 << -20.0 << EndCheck::Agrees;
        // From 357 to 10 is 13 degrees across north. A plain subtraction would give 347 and call
        // the end reversed.
        QTest::newRow("across north") << QStringLiteral("01") << 357.0 << 0.0 << EndCheck::Agrees;
        // True 14 less 12 is 2 magnetic, 178 degrees from the 180 painted on the runway, so it is
        // past the 150 that marks a reversed end.
        QTest::newRow("reversed") << QStringLiteral("18") << 14.0 << 12.0 << EndCheck::Reversed;
        QTest::newRow("reversed by 170")
            << QStringLiteral("17") << 0.0 << -9.0 << EndCheck::Reversed;
        // The T suffix asks for the true bearing: 80 fits 08, although the magnetic heading would
        // be 50.
        QTest::newRow("true suffix")
            << QStringLiteral("08T") << 80.0 << 30.0 << EndCheck::TrueNumbered;
        // The magnetic heading is 80 and would fit, but the suffix allows only the true bearing,
        // and 110 is 30 degrees off.
        QTest::newRow("true suffix, magnetic fit")
            << QStringLiteral("08T") << 110.0 << 30.0 << EndCheck::Off;
        // Without the suffix the magnetic heading is 50 and does not fit, so the true bearing is
        // tried as well, and 80 fits.
        QTest::newRow("true without suffix")
            << QStringLiteral("08") << 80.0 << 30.0 << EndCheck::TrueNumbered;
        QTest::newRow("true suffix reversed")
            << QStringLiteral("08T") << 262.0 << 30.0 << EndCheck::Reversed;
        QTest::newRow("off by 35") << QStringLiteral("04") << 75.0 << 0.0 << EndCheck::Off;
        // 140 degrees is a poor fit but still short of the 150 needed to call the ends swapped.
        QTest::newRow("off by 140") << QStringLiteral("04") << 180.0 << 0.0 << EndCheck::Off;
        QTest::newRow("helipad") << QStringLiteral("H1") << 90.0 << 0.0 << EndCheck::Unnumbered;
        QTest::newRow("letter") << QStringLiteral("N") << 0.0 << 0.0 << EndCheck::Unnumbered;
        // Only 1 to 36 are runway numbers; 00 and 37 mark the two borders and are treated like an
        // end without a number.
        QTest::newRow("number 0") << QStringLiteral("00") << 0.0 << 0.0 << EndCheck::Unnumbered;
        QTest::newRow("number 37") << QStringLiteral("37") << 10.0 << 0.0 << EndCheck::Unnumbered;
    }

    void checksDesignatorsAgainstBearings()
    {
        QFETCH(QString, designator);
        QFETCH(double, trueBearing);
        QFETCH(double, declination);
        QFETCH(EndCheck, expected);
        // Runs once for each row of the table, and a failure is reported under that row's name.
        QCOMPARE(checkRunwayEnd(designator, trueBearing, declination), expected);
    }

    // Three runways in one airport show the three outcomes: both ends exchanged, kept although
    // they do not fit, and agreeing.
    void swapsReversedEndsAndKeepsTheOthers()
    {
        // No declination in the axial model: magnetic and true headings agree.
        MagneticModel model = modelFrom(QStringLiteral("axial-model"));
        // The location supplies the place where the declination is taken; the runway positions
        // come from the airport alone.
        locationrecord location;
        location.latitude =
            MinuteCoordinate::fromSignedDegrees(-41.5, hemisphere::North, hemisphere::South);
        location.longitude =
            MinuteCoordinate::fromSignedDegrees(147.2, hemisphere::East, hemisphere::West);
        AptAirport airport;
        airport.ident = QStringLiteral("YTST");
        // Adds a runway with the ends exactly as a source would give them, each designator with
        // its own position. It captures airport by reference, so each call adds to the same one.
        const auto runway = [&](const char *first, GeoPoint a, const char *second, GeoPoint b) {
            AptRunway r;
            r.surface = 3;
            r.ends[0] = {QString::fromLatin1(first), a};
            r.ends[1] = {QString::fromLatin1(second), b};
            airport.runways.append(r);
        };
        // "18" sits at the south end, so taking off from it heads north.
        runway("18", {-41.546, 147.214}, "36", {-41.540, 147.214});
        // Off by about 35 degrees: kept as surveyed.
        runway("04", {-41.550, 147.200}, "22", {-41.545, 147.210});
        // The plain case, due east from 09, shows that a runway that fits is left alone beside the
        // other two.
        runway("09", {-41.548, 147.200}, "27", {-41.548, 147.212});
        RunwayEndCounts counts;
        const std::vector<runwayrecord> rows = runwayRows(airport, location, {}, model, &counts);
        // Two rows for each runway in the order they were added, so rows 0 and 1 belong to 18/36,
        // 2 and 3 to 04/22, 4 and 5 to 09/27.
        QCOMPARE(int(rows.size()), 6);
        QCOMPARE(rows[0].runway, QStringLiteral("18"));
        QCOMPARE(rows[0].runwayheading, std::optional<int>(180));
        QCOMPARE(rows[1].runwayheading, std::optional<int>(360));
        // The take-off spot of 18 is now just south of the north end.
        QVERIFY(qAbs(rows[0].Runwaylatreal - (-41.540)) < 0.001);
        // The 150 ft inset is about 0.0004 degree of latitude, so the spot lies within 0.001 of
        // the north end, while the south end is 0.006 away. Together the two checks fail if the
        // positions were not exchanged or the inset points outwards.
        QVERIFY(rows[0].Runwaylatreal < -41.540);
        QCOMPARE(rows[0].latitude.minutes, 32); // 41 32.40' S, the north end
        // From 04 to 22 it is 0.005 degree north and 0.010 east; at this latitude the latter
        // shrinks to about 0.0075, which gives a bearing near 56. That is about 16 degrees from
        // 40, just beyond the 15 that would agree, so the heading follows the positions.
        QVERIFY(qAbs(*rows[2].runwayheading - 55) <= 1);
        QCOMPARE(rows[4].runwayheading, std::optional<int>(90));

        // The counts are of ends, so one runway adds two to its outcome, and the three outcomes
        // add up to the six rows.
        QCOMPARE(counts.swapped, 2);
        QCOMPARE(counts.offKept, 2);
        QCOMPARE(counts.agreeing, 2);
        QCOMPARE(counts.trueNumbered, 0);
        QCOMPARE(counts.offEnds.size(), 2);
        // The text carries the airport and the heading flown; only the first digit is compared, so
        // a degree of rounding does not matter.
        QVERIFY2(counts.offEnds[0].startsWith(QStringLiteral("YTST 04: flown 5")),
                 qPrintable(counts.offEnds[0]));
    }

    // Five listed airports meet four runway airports, so that each rule of matching decides one
    // case: code, position with a shared word, no shared word, a code too far away, and runways
    // already taken.
    void matchesAirportsByPositionAndName()
    {
        const auto listedAt = [](const char *ident, const char *name, const char *town,
                                 GeoPoint at) {
            ListedAirport airport;
            airport.ident = QString::fromLatin1(ident);
            airport.name = QString::fromUtf8(name);
            airport.town = QString::fromUtf8(town);
            airport.country = QStringLiteral("Testland");
            airport.position = at;
            return airport;
        };
        // The single runway runs 0.01 degree to either side of the given point, so the middle of
        // the airport's runways is that point itself.
        const auto aptAt = [](const char *ident, const char *name, GeoPoint centre) {
            AptAirport airport;
            airport.ident = QString::fromLatin1(ident);
            airport.name = QString::fromLatin1(name);
            AptRunway runway;
            runway.surface = 1;
            runway.ends[0] = {QStringLiteral("09"), {centre.latitude, centre.longitude - 0.01}};
            runway.ends[1] = {QStringLiteral("27"), {centre.latitude, centre.longitude + 0.01}};
            airport.runways.append(runway);
            return airport;
        };
        const QList<ListedAirport> listed{
            // Same code, same place.
            listedAt("TTAA", "Alpha International Airport", "Alpha", {10.0, 10.0}),
            // Coded differently; the town names the runway data's airport.
            listedAt("FAOR", "OR Tambo International Airport", "Johannesburg", {-26.139, 28.246}),
            // Near a field of another name: not the same airport.
            listedAt("TTBB", "Bravo Airport", "Bravo", {11.0, 11.0}),
            // The code now belongs to a new airport far from the old runways.
            listedAt("ZPPP", "Kunming Changshui International Airport", "Kunming",
                     {25.101, 102.929}),
            // Shares a word with Alpha's runways, which its code already took.
            listedAt("TTCC", "Alpha East Airport", "Alpha", {10.001, 10.0}),
        };
        // Keyed by the airport's own code, as readAptDat returns it, because the match by code
        // looks it up that way.
        QHash<QString, AptAirport> apt;
        for (const AptAirport &airport :
             {aptAt("TTAA", "ALPHA INTL", {10.0, 10.0}),
              aptAt("FAJS", "Johannesburg  OR Thambo Intl", {-26.138, 28.246}),
              aptAt("TTXX", "CHARLIE FIELD", {11.005, 11.0}),
              aptAt("ZPPP", "WUJIABA", {24.992, 102.744})})
            apt.insert(airport.ident, airport);

        MagneticModel model = modelFrom(QStringLiteral("axial-model"));
        // No navaids are given, so the locations are exactly the airports that were matched.
        const WorldDatabase world = buildWorld(listed, apt, {}, model);
        QStringList names;
        for (const locationrecord &location : world.locations)
            names << location.Name;
        // All airports share one country, so the order comes from the names alone. The second one
        // was matched through its town: "johannesburg" is the word both sources have in common.
        QCOMPARE(names,
                 (QStringList{QStringLiteral("[Alpha] Alpha International Airport"),
                              QStringLiteral("[Johannesburg] OR Tambo International Airport")}));
        QCOMPARE(world.matches.listed, 5);
        QCOMPARE(world.matches.byCode, 1);
        QCOMPARE(world.matches.byPositionAndName, 1);
        QCOMPARE(world.matches.refusedFar, 1);
        // The unmatched are TTBB, whose neighbour shares no word, ZPPP, whose old runways are
        // about 12 NM away and so beyond the 5 NM for a code, and TTCC, whose only candidate was
        // taken. ZPPP is counted as refused as well.
        QCOMPARE(world.matches.unmatched, 3);
        // Johannesburg has the runways of the runway data's FAJS.
        QCOMPARE(int(world.runways.size()), 4);
        // Rows follow the location ids, so row 2 is the first end of the second airport; 26.138
        // degrees south is 26 degrees and about 8 minutes.
        QVERIFY(qAbs(world.runways[2].latitude.minutes - 8) <= 1);
    }

    // The label is read from the type word at the end of the name, and the plain name is what is
    // left, with ordinary capitals.
    void navaidNames()
    {
        Navaid vor;
        vor.kind = NavaidKind::Vor;
        vor.name = QStringLiteral("ABILENE VORTAC");
        QCOMPARE(navaidKindLabel(vor), QStringLiteral("VORTAC"));
        QCOMPARE(navaidPlainName(vor), QStringLiteral("Abilene"));
        Navaid ndb;
        ndb.name = QStringLiteral("Absam NDB-DME");
        QCOMPARE(navaidKindLabel(ndb), QStringLiteral("NDB-DME"));
        QCOMPARE(navaidPlainName(ndb), QStringLiteral("Absam"));
        // Without a type word the label falls back on the navaid's kind, here the default Ndb. The
        // name is used as it is, and the ident does not replace it.
        ndb.name = QStringLiteral("MYSTERY");
        ndb.ident = QStringLiteral("MYS");
        QCOMPARE(navaidKindLabel(ndb), QStringLiteral("NDB"));
        QCOMPARE(navaidPlainName(ndb), QStringLiteral("Mystery"));
    }

    void choosesPlacesAndNamesThem()
    {
        const WorldDatabase world = fixtureWorld();
        QStringList names;
        for (const locationrecord &location : world.locations)
            names << QString::number(location.locid) + QLatin1Char(' ') + location.area +
                         QLatin1Char('|') + location.Name;
        // Ids follow the area, then the name. Within the United Kingdom "[VOR-DME]" sorts before
        // "[VOR]" because the hyphen comes before the closing bracket. The airport in California
        // has no town, so its region stands in the brackets.
        QCOMPARE(names, (QStringList{
                            QStringLiteral("1 United Kingdom|[London] Test Field"),
                            QStringLiteral("2 United Kingdom|[NDB] London City"),
                            QStringLiteral("3 United Kingdom|[VOR-DME] Bovingdon"),
                            QStringLiteral("4 United Kingdom|[VOR] Detling"),
                            QStringLiteral("5 United States|[California] Abc Regional"),
                        }));
        const locationrecord &field = world.locations[0];
        QVERIFY(field.isairport && field.active && !field.AddOn && field.hasfuel);
        QCOMPARE(field.controltower, QStringLiteral("124.225"));
        QCOMPARE(field.airportvorndb, QStringLiteral("396.00"));
        // The airport list's elevation wins over the 100 ft that apt.dat gives for the same
        // airport.
        QCOMPARE(field.elevation, std::optional<int>(98));
        QCOMPARE(field.latitude.letter, QStringLiteral("N"));
        QCOMPARE(field.latitude.minutes, 30);
        QCOMPARE(field.latitude.hundredths, 18); // 51.503 is 51 30.18'
        QCOMPARE(field.longitude.letter, QStringLiteral("W"));
        QCOMPARE(field.longitude.minutes, 4);
        QCOMPARE(field.longitude.hundredths, 80);

        const locationrecord &regional = world.locations[4];
        QCOMPARE(regional.elevation,
                 std::optional<int>(1200)); // from apt.dat when the list has none
        QVERIFY(regional.controltower.isEmpty());
        // An airport without a tower row or a VOR or NDB close by keeps these texts empty; no
        // value is made up.
        QVERIFY(regional.airportvorndb.isEmpty());

        const locationrecord &vor = world.locations[2];
        QVERIFY(!vor.isairport && vor.active && !vor.hasfuel);
        QCOMPARE(vor.airportvorndb, QStringLiteral("113.90"));
        QCOMPARE(vor.elevation, std::optional<int>(300));
    }

    void runwayRowsOfTheFixture()
    {
        const WorldDatabase world = fixtureWorld();
        // Location 1 has two runways with two ends each and one helipad is added, three navaids
        // own one placeholder each, and location 5 has one runway: 4 + 1 + 3 + 2 = 10 rows.
        QCOMPARE(int(world.runways.size()), 4 + 1 + 3 + 2);
        const runwayrecord *west = findRunway(world, 1, QStringLiteral("09"));
        const runwayrecord *east = findRunway(world, 1, QStringLiteral("27"));
        const runwayrecord *south = findRunway(world, 1, QStringLiteral("36"));
        const runwayrecord *pad = findRunway(world, 1, QStringLiteral("H1"));
        QVERIFY(west && east && south && pad);
        // 0.04 degree of longitude at 51.5 north on the mean sphere.
        const double expectedLength = 0.04 * std::cos(51.5 * std::numbers::pi / 180) * 2 *
                                      std::numbers::pi * 6371008.8 / 0.3048 / 360;
        // The cosine of 51.5 degrees shortens 0.04 degree to about 0.0249, roughly 9084 ft. The
        // margin of 2 ft leaves room for rounding to whole feet.
        QVERIFY(qAbs(*west->runwaylength - expectedLength) < 2);
        QCOMPARE(west->runwaylength, east->runwaylength);
        QCOMPARE(west->runwaytype, QStringLiteral("Asphalt"));
        QCOMPARE(south->runwaytype, QStringLiteral("Grass"));
        QCOMPARE(pad->runwaytype, QStringLiteral("Concrete"));
        // No declination in the axial model: the headings are the true bearings.
        QCOMPARE(west->runwayheading, std::optional<int>(90));
        QCOMPARE(east->runwayheading, std::optional<int>(270));
        // 36 is flown due north, which has to be written 360 and not 0.
        QCOMPARE(south->runwayheading, std::optional<int>(360));
        QCOMPARE(pad->runwayheading, std::optional<int>(90));
        // apt.dat gives helipad lengths in metres and the row holds feet: 20 m is 65.6 ft and
        // rounds to 66.
        QCOMPARE(pad->runwaylength, std::optional<int>(66));
        // The frequency is looked up by airport and runway together, so the localizer of 09 must
        // not appear at the other end.
        QCOMPARE(west->runwayils, QStringLiteral("109.50"));
        QVERIFY(east->runwayils.isEmpty());
        QCOMPARE(findRunway(world, 5, QStringLiteral("31"))->runwayils, QStringLiteral("110.10"));
        QCOMPARE(west->latitude.minutes, 30);
        QCOMPARE(west->longitude.minutes, 6);
        // Every row carries the elevation of its location, not one of its own.
        QCOMPARE(west->elevation, std::optional<int>(98));
    }

    void lineUpAndViewSpots()
    {
        const WorldDatabase world = fixtureWorld();
        const runwayrecord *west = findRunway(world, 1, QStringLiteral("09"));
        const runwayrecord *east = findRunway(world, 1, QStringLiteral("27"));
        const GeoPoint westEnd{51.5, -0.1};
        const GeoPoint lineUp{west->Runwaylatreal, west->Runwaylongreal};
        // This runway is about 9084 ft long, so a tenth of it exceeds 150 ft and the full inset
        // applies.
        QVERIFY(qAbs(distanceFeet(westEnd, lineUp) - LineUpInsetFeet) < 0.5);
        // 09 is flown eastwards, so a spot on the runway lies east of its west end; the distance
        // alone would also accept one before the threshold.
        QVERIFY(lineUp.longitude > westEnd.longitude);

        // 600 ft to the right of the middle: south of it for 09, north for 27.
        const GeoPoint middle{51.5, -0.08};
        const GeoPoint westView{west->Runwayviewlat, west->Runwayviewlong};
        const GeoPoint eastView{east->Runwayviewlat, east->Runwayviewlong};
        QVERIFY(qAbs(distanceFeet(middle, westView) - ViewOffsetFeet) < 1);
        QVERIFY(qAbs(distanceFeet(middle, eastView) - ViewOffsetFeet) < 1);
        QVERIFY(westView.latitude < middle.latitude && eastView.latitude > middle.latitude);
        // The offset is at right angles to a runway that runs east and west, so the longitude must
        // stay that of the middle.
        QVERIFY(qAbs(westView.longitude - middle.longitude) < 1e-5);
    }

    // Uses a model with a large declination, so that a wrong sign or a declination left out cannot
    // pass unnoticed.
    void headingSubtractsTheDeclinationAtWholeDegrees()
    {
        // The dipole model gives 90 degrees west at latitude 0, longitude 0.
        MagneticModel model = modelFrom(QStringLiteral("dipole-model"));
        locationrecord location;
        location.latitude =
            MinuteCoordinate::fromSignedDegrees(0.5, hemisphere::North, hemisphere::South);
        location.longitude =
            MinuteCoordinate::fromSignedDegrees(0.5, hemisphere::East, hemisphere::West);
        AptAirport airport;
        airport.ident = QStringLiteral("TEST");
        AptRunway runway;
        runway.surface = 1;
        runway.ends[0] = {QStringLiteral("09"), {0.5, 0.5}};
        runway.ends[1] = {QStringLiteral("27"), {0.5, 0.52}};
        airport.runways.append(runway);
        // The counter is left out, so this also covers a call without one.
        const std::vector<runwayrecord> rows = runwayRows(airport, location, {}, model);
        QCOMPARE(int(rows.size()), 2);
        // The location at 0.5 degree is cut to whole degrees, 0 and 0, where the declination is
        // -90. The true bearing 90 less -90 is 180, and for the other end 270 less -90 is 360.
        QCOMPARE(rows[0].runwayheading, std::optional<int>(180));
        QCOMPARE(rows[1].runwayheading, std::optional<int>(360));
    }

    void placeholderRunwayOfOtherPlaces()
    {
        const WorldDatabase world = fixtureWorld();
        // Location 2 is a navaid. Its blank designator is three spaces, not an empty text, so the
        // search has to use the same.
        const runwayrecord *row = findRunway(world, 2, QStringLiteral("   "));
        QVERIFY(row);
        QCOMPARE(row->runwaylength, std::optional<int>(0));
        QCOMPARE(row->runwaytype, QStringLiteral("--"));
        // A place has no direction, so the heading is unset; 0 would read as a value.
        // writesTheSameStoreTwice counts these rows as NULL in the store.
        QVERIFY(!row->runwayheading);
        QVERIFY(row->runwayils.isEmpty());
        QVERIFY(qAbs(row->Runwaylatreal - 51.505) < 0.0002);
    }

    // The same world must give the same bytes, so the store may contain nothing that changes
    // between runs, such as a time or the order of a hash.
    void writesTheSameStoreTwice()
    {
        const WorldDatabase world = fixtureWorld();
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.mdb"));
        const QString second = dir.filePath(QStringLiteral("second.mdb"));
        QString error;
        QVERIFY2(writeWorld(first, world, &error), qPrintable(error));
        QVERIFY2(writeWorld(second, world, &error), qPrintable(error));
        // The second path already holds a store here, so this write has to replace it; rows added
        // to the old ones would change the hash compared below.
        QVERIFY(writeWorld(second, world, &error)); // replaces an earlier file
        QCOMPARE(fileHash(first), fileHash(second));

        {
            // The connection and its query live in a block of their own, because Qt wants every
            // object using a connection gone before removeDatabase is called with its name.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(first);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT Highestlocid FROM Locnumber")) &&
                    query.next());
            // Equal to the number of locations, as the ids run from 1 without gaps.
            QCOMPARE(query.value(0).toInt(), 5);
            QVERIFY(query.exec(QStringLiteral(
                        "SELECT count(*) FROM Runways WHERE runwayheading IS NULL")) &&
                    query.next());
            // The three placeholder rows of the navaids; each runway end and helipad has a
            // heading.
            QCOMPARE(query.value(0).toInt(), 3);
            QVERIFY(query.exec(QStringLiteral(
                        "SELECT Name, controltower, hasfuel FROM Locations WHERE locid = 1")) &&
                    query.next());
            QCOMPARE(query.value(0).toString(), QStringLiteral("[London] Test Field"));
            QCOMPARE(query.value(1).toString(), QStringLiteral("124.225"));
            QCOMPARE(query.value(2).toInt(), 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    // The folder does not exist, so the store cannot be created. The writer must report this by
    // its result and a message, which main prints.
    void refusesAnUnwritablePath()
    {
        QString error;
        QVERIFY(!writeWorld(QStringLiteral("/nonexistent-folder/Locations.mdb"), fixtureWorld(),
                            &error));
        QVERIFY(!error.isEmpty());
    }
};

// Makes a main function with a QCoreApplication and no display, so the tests also run on a machine
// without a screen. The moc include after it is needed because the class with Q_OBJECT is declared
// in a source file.
QTEST_GUILESS_MAIN(TestDataTool)
#include "test_datatool.moc"
