// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's mapping without FlightGear: the table's rows, a packet's values
// into the mirror's words (read back with the map's decoders), damaged packets,
// the protocol file against the parser, and client writes into property sets.

#include "FgFeed.h"
#include "FgMirror.h"
#include "FgProperties.h"
#include "FgPropertyTable.h"
#include "FgWriter.h"
#include "GeoMath.h"
#include "MapLayout.h"
#include "PeerOwner.h"
#include "RepeatedReports.h"
#include "Scenery.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

#include <unistd.h>

using namespace fg;
using namespace MapLayout;

namespace {

using Overrides = QHash<QString, double>;

// One marker is made per run and shared by packet() and nearly all feeds below, because a feed
// takes only packets that open with the marker it was given.
const QByteArray Marker = FgFeed::newMarker();

// One packet as FlightGear would send it: every fed row 0 unless overridden.
QByteArray packet(const Overrides &values = {})
{
    // The marker is field 0, so the value of fed row i lands in field i + 1. The packet carries no
    // property names, which makes the order of fedRows() the only link between a value and its
    // row.
    QByteArray line = Marker;
    for (const PropertyRow &row : FgPropertyTable().fedRows()) {
        line += FgFeed::Separator;
        // A Ready row defaults to 1, since a packet with such a row at 0 is counted as waiting and
        // not mirrored, as loadingFlightGearIsNotMirrored shows. With 0 everywhere, tests that
        // pass no overrides would find an untouched map.
        const double unset = row.encoding == Encoding::Ready ? 1 : 0;
        // Eight decimals keep a latitude or longitude well inside the 1e-7 degree tolerance used
        // below. An override whose path matches no fed row is dropped silently here, so a misspelt
        // path shows up as a wrong value in the test and not as an error.
        line += QByteArray::number(values.value(row.property, unset), 'f', 8);
    }
    return line + '\n';
}

QByteArray mapBytes(const FgMirror &mirror)
{
    // This constructor copies the bytes, so a snapshot taken before a packet stays as it was when
    // the mirror's map changes later. Pointing at the map's memory instead would compare the map
    // with itself.
    return QByteArray(reinterpret_cast<const char *>(mirror.map().data()), MapSize);
}

// One runway along 090/270 true, 12000 ft, as FlightGear's airport data gives
// both its ends.
constexpr double RunwayLatitude = 21.3252;
// Longitude of the 09 end, the western one. The runway tests give positions as an offset in
// degrees from here: positive runs down the runway, negative lies before its start.
constexpr double RunwayWest = -157.9432;
constexpr double RunwayLengthFeet = 12000;
// One minute of latitude is one nautical mile of 1852 m, so a degree is 60 * 1852 = 111120 m. This
// holds for north-south distances only; east-west ones also need the cosine of the latitude.
constexpr double MetresPerDegreeLatitude = 60 * 1852;

// Builds the runway as two entries, one for each end, both on the same latitude. Because it lies
// exactly east-west, a distance to the side of its centre line is purely a difference in latitude,
// which keeps the expected values of the tests simple.
Scenery oneRunway()
{
    // Feet become nautical miles, then degrees of latitude, then degrees of longitude. 12000 ft is
    // about 1.975 nm or 0.0329 degrees of latitude; divided by cos(21.3252) = 0.9315 it gives
    // about 0.0353 degrees of longitude. Without the cosine the runway would come out some 7
    // percent short.
    const double eastDegrees = RunwayLengthFeet / GeoMath::FeetPerNm /
                               GeoMath::NmPerDegreeLatitude /
                               std::cos(GeoMath::radians(RunwayLatitude));
    Scenery scenery;
    // True and magnetic heading are both 90, so this runway has no variation and a test cannot
    // pass or fail by mixing up the two.
    SceneryRunway west{
        1, QStringLiteral("09"), RunwayLatitude, RunwayWest, 90, 90, RunwayLengthFeet, 13};
    // The eastern end starts as a copy, so latitude and length stay equal to those of the other
    // end. Only the designator, the longitude and the two headings are replaced, the headings by
    // the reciprocal 90 + 180 = 270.
    SceneryRunway east = west;
    east.designator = QStringLiteral("27");
    east.longitude = RunwayWest + eastDegrees;
    east.magneticHeading = east.trueHeading = 270;
    scenery.addRunway(west);
    scenery.addRunway(east);
    return scenery;
}

// A latitude this many metres north of the runway's centre line.
double northOfTheLine(double metres)
{
    // For 45 m this adds 45 / 111120 = 0.000405 degrees. A negative distance gives a point south
    // of the line, which is to the right of an aircraft heading 090.
    return RunwayLatitude + metres / MetresPerDegreeLatitude;
}

// One property set that a write should lead to. writesIntoSets compares the list entry by entry,
// so the order in a test row is part of what is checked.
struct Expected
{
    QString path;
    double value;
    // Left out for numeric sets. A set that carries a word is expected with value 0, since both
    // members are compared whichever kind of set it is.
    std::optional<QString> word = std::nullopt;
};

} // namespace

// Qt Test keeps the table columns as metatypes, so every column type that Qt does not know has to
// be declared. The Overrides alias is needed for this: the comma in QHash<QString, double> would
// split the macro's argument in two.
Q_DECLARE_METATYPE(Overrides)
Q_DECLARE_METATYPE(std::function<double(const VariableMap &)>)
Q_DECLARE_METATYPE(std::function<void(VariableMap &)>)
Q_DECLARE_METATYPE(QList<Expected>)
Q_DECLARE_METATYPE(fg::PropertySet)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<uint>)
Q_DECLARE_METATYPE(std::optional<double>)

class TestFgMapping : public QObject
{
    Q_OBJECT

private slots:
    // The table is built for an aircraft, so its rows are checked both for one with its own
    // profile and for one that falls back to the general properties.
    void tableRowsAreSound_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::newRow("c172p") << QStringLiteral("c172p");
        QTest::newRow("unknown aircraft") << QStringLiteral("ufo");
    }

    void tableRowsAreSound()
    {
        QFETCH(QString, aircraft);
        const FgPropertyTable table(aircraft);
        const std::vector<PropertyRow> &rows = table.rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const PropertyRow &row = rows[i];
            const QString at = QStringLiteral("0x%1").arg(row.offset, 0, 16);
            // Comparing neighbours is enough for the whole table: if each row starts at or after
            // the end of the one before it, the rows are sorted and no two overlap. A 4 byte row
            // at 0x100, for instance, needs its successor at 0x104 or later. A row added out of
            // order fails here too.
            if (i > 0) {
                const PropertyRow &before = rows[i - 1];
                QVERIFY2(before.offset + quint32(before.width) <= row.offset,
                         qPrintable(at + QStringLiteral(" overlaps the word before it")));
            }
            // The end of the row is checked and not just its start, since a 4 byte word starting 2
            // bytes before MapSize would reach past the map. A row that ends exactly at MapSize
            // passes.
            QVERIFY2(row.offset + quint32(row.width) <= MapSize, qPrintable(at));
            // What a row must provide depends on its direction. Held and Derived rows have to
            // explain themselves with a reason. Fed and Both rows need a usable range for incoming
            // values and, by falling through, a valid path as well. Written rows need the path
            // only, as no value comes in through them.
            switch (row.direction) {
            case Direction::Held:
            case Direction::Derived:
                QVERIFY2(!row.reason.isEmpty(), qPrintable(at + QStringLiteral(" has no reason")));
                break;
            case Direction::Fed:
            case Direction::Both:
                QVERIFY2(row.low < row.high, qPrintable(at));
                [[fallthrough]];
            case Direction::Written:
                // setLine() gives an empty line for a path it does not accept, as setLines_data
                // shows, so an unsuitable path in the table would make a row that can never be
                // written.
                QVERIFY2(FgProperties::isSafePath(row.property),
                         qPrintable(at + QLatin1Char(' ') + row.property));
                break;
            }
        }
    }

    void profiles_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("kap140");
        QTest::newRow("c172p") << "c172p"
                               << "Cessna Skylane 182S" << true;
        // A name that goes on with a hyphen after the known one is treated as the same aircraft,
        // so a variant keeps its autopilot kind.
        QTest::newRow("a variant of it") << "c172p-float"
                                         << "Cessna Skylane 182S" << true;
        QTest::newRow("an unknown aircraft") << "ufo"
                                             << "Cessna Skylane 182S" << false;
        // The counterpart to the variant: the name also starts with c172p, but no hyphen follows.
        // A plain prefix comparison in profileFor() would pass the row before and fail this one.
        QTest::newRow("a name merely starting alike") << "c172px"
                                                      << "Cessna Skylane 182S" << false;
    }

    void profiles()
    {
        QFETCH(QString, aircraft);
        QFETCH(QString, title);
        QFETCH(bool, kap140);
        const AircraftProfile profile = FgPropertyTable::profileFor(aircraft);
        QCOMPARE(profile.title, title);
        // The kind is reduced to a yes or no, so the rows need not say which other kind an unknown
        // aircraft gets. The title is the same in all the rows and does not tell the profiles
        // apart.
        QCOMPARE(profile.autopilot == AutopilotKind::Kap140, kap140);
    }

    // Each row names the properties to override, a function that reads the resulting word back,
    // the value expected and the tolerance. A tolerance of 0 is for words with an exact integer
    // result; the others allow for the rounding of their raw form. The readers are wrapped in Read
    // because a column takes only its exact type, and a bare lambda has a type of its own.
    void packetIntoWords_data()
    {
        QTest::addColumn<Overrides>("values");
        QTest::addColumn<std::function<double(const VariableMap &)>>("read");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");

        using Read = std::function<double(const VariableMap &)>;
        const auto one = [](const char *path, double value) {
            return Overrides{{QString::fromLatin1(path), value}};
        };
        // The tolerance of 1e-7 degrees is about 1 cm on the ground, so storing the position in
        // fewer bits than the 64 bit word offers would fail.
        QTest::newRow("latitude") << one("/position/latitude-deg", 21.3187)
                                  << Read([](const VariableMap &m) {
                                         return latitudeFromRaw(m.s64(PlaneLatitude));
                                     })
                                  << 21.3187 << 1e-7;
        QTest::newRow("longitude west")
            << one("/position/longitude-deg", -157.9224)
            << Read([](const VariableMap &m) { return longitudeFromRaw(m.s64(PlaneLongitude)); })
            << -157.9224 << 1e-7;
        QTest::newRow("altitude") << one("/position/altitude-ft", 4500)
                                  << Read([](const VariableMap &m) {
                                         return altitudeFromRaw(m.s64(PlaneAltitude));
                                     })
                                  << 4500.0 << 1e-3;
        QTest::newRow("heading") << one("/orientation/heading-deg", 82.5)
                                 << Read([](const VariableMap &m) {
                                        return GeoMath::normalized(
                                            decodeHeading(m.s32(PlaneHeading)));
                                    })
                                 << 82.5 << 1e-3;
        // The word is read as a signed number, so a heading beyond 180 may decode as a negative
        // angle. normalized() brings it back into one turn: -0.5 and 359.5 are the same heading.
        QTest::newRow("heading past half a turn")
            << one("/orientation/heading-deg", 359.5) << Read([](const VariableMap &m) {
                   return GeoMath::normalized(decodeHeading(m.s32(PlaneHeading)));
               })
            << 359.5 << 1e-3;
        // The word holds degrees times ten million with the sign of FlightGear's roll: 15 degrees
        // is 150000000. Half a turn is 1800000000, which still fits a signed 32 bit word.
        QTest::newRow("bank right")
            << one("/orientation/roll-deg", 15)
            << Read([](const VariableMap &m) { return m.s32(PlaneBank) / 1e7; }) << 15.0 << 1e-6;
        QTest::newRow("indicated airspeed")
            << one("/instrumentation/airspeed-indicator/indicated-speed-kt", 120)
            << Read([](const VariableMap &m) { return speedFromRaw(m.s32(IndicatedAirspeed)); })
            << 120.0 << 0.01;
        // 10 feet per second times 60 is 600 feet per minute. The word is stored as a speed, so it
        // is decoded to knots first and converted from there, and the tolerance of 1 covers the
        // rounding of both steps.
        QTest::newRow("climb in feet per second")
            << one("/velocities/vertical-speed-fps", 10) << Read([](const VariableMap &m) {
                   return feetPerMinuteFromKnots(speedFromRaw(m.s32(VerticalSpeed)));
               })
            << 600.0 << 1.0;
        QTest::newRow("variation west")
            << one("/environment/magnetic-variation-deg", -9.5) << Read([](const VariableMap &m) {
                   return magneticVariationFromRaw(m.s32(MagneticVariation));
               })
            << -9.5 << 0.01;
        // The three clock rows split one number of seconds: 45296 = 12 * 3600 + 34 * 60 + 56.
        // Hour, minute and second are single bytes side by side, and three different values reveal
        // a mixed up order.
        QTest::newRow("clock hour")
            << one("/sim/time/utc/day-seconds", 45296)
            << Read([](const VariableMap &m) { return m.u8(Clock); }) << 12.0 << 0.0;
        QTest::newRow("clock minute")
            << one("/sim/time/utc/day-seconds", 45296)
            << Read([](const VariableMap &m) { return m.u8(Clock + 1); }) << 34.0 << 0.0;
        QTest::newRow("clock second")
            << one("/sim/time/utc/day-seconds", 45296)
            << Read([](const VariableMap &m) { return m.u8(Clock + 2); }) << 56.0 << 0.0;
        // 1000 ft is 304.8 m. The word holds whole metres, so 305 also shows that the value is
        // rounded and not cut off, which would give 304.
        QTest::newRow("ground in metres")
            << one("/position/ground-elev-ft", 1000)
            << Read([](const VariableMap &m) { return m.s16(GroundAltitude); }) << 305.0 << 0.0;
        QTest::newRow("speed word: true airspeed x 32")
            << one("/instrumentation/airspeed-indicator/true-speed-kt", 100)
            << Read([](const VariableMap &m) { return m.u16(SpeedWord); }) << 3200.0 << 0.0;
        // Full throttle is 16383, so half is 8191.5. The tolerance of 1 leaves open which way that
        // is rounded.
        QTest::newRow("throttle") << one("/controls/engines/engine[0]/throttle", 0.5)
                                  << Read([](const VariableMap &m) { return m.s16(Throttle1); })
                                  << 8192.0 << 1.0;
        QTest::newRow("parking brake set")
            << one("/controls/gear/brake-parking", 1)
            << Read([](const VariableMap &m) { return m.s32(ParkingBrake); })
            << double(ParkingBrakeSet) << 0.0;
        // A single FlightGear property fills a 16 bit word for each leg. The words are 2 bytes
        // apart, so the first leg is at GearLever and the third at GearLever + 4; checking both
        // ends shows that the value was spread and not stored once.
        QTest::newRow("gear down, first leg")
            << one("/controls/gear/gear-down", 1)
            << Read([](const VariableMap &m) { return m.s16(GearLever); }) << 16383.0 << 0.0;
        QTest::newRow("gear down, third leg")
            << one("/controls/gear/gear-down", 1)
            << Read([](const VariableMap &m) { return m.s16(GearLever + 4); }) << 16383.0 << 0.0;
        // The sign turns round between the two sides: FlightGear's positive elevator becomes a
        // negative word. The row "elevator up is negative" in writesIntoSets_data checks the
        // opposite way, and the two must change together.
        QTest::newRow("elevator down is nose down")
            << one("/controls/flight/elevator", 0.5)
            << Read([](const VariableMap &m) { return m.s16(Elevator); }) << -8192.0 << 1.0;
        QTest::newRow("on the ground")
            << one("/gear/gear[0]/wow", 1)
            << Read([](const VariableMap &m) { return m.u16(OnGround); }) << 1.0 << 0.0;
        QTest::newRow("paused") << one("/sim/freeze/master", 1)
                                << Read([](const VariableMap &m) { return m.s32(Pause); }) << 1.0
                                << 0.0;
        QTest::newRow("flaps position")
            << one("/surface-positions/flap-pos-norm", 1)
            << Read([](const VariableMap &m) { return m.u16(FlapsPosition); }) << double(FlapsFull)
            << 0.0;
        // No property is overridden here: the word does not come from the packet's values but is
        // filled in for the aircraft the mirror was built for. The same goes for the engine
        // selection below.
        QTest::newRow("the c172p's aircraft word")
            << Overrides{} << Read([](const VariableMap &m) { return m.s32(AircraftWord); }) << 1.0
            << 0.0;
        QTest::newRow("one engine selected")
            << Overrides{} << Read([](const VariableMap &m) { return m.s32(EngineSelection); })
            << 1.0 << 0.0;
        // This byte has no property of its own in the packet but follows from the indicated
        // airspeed. The two rows lie well to either side of the limit, 400 and 120 knots, so they
        // do not fix its exact value.
        QTest::newRow("overspeed above the never-exceed speed")
            << one("/instrumentation/airspeed-indicator/indicated-speed-kt", 400)
            << Read([](const VariableMap &m) { return m.u8(Overspeed); }) << 1.0 << 0.0;
        QTest::newRow("no overspeed at cruise")
            << one("/instrumentation/airspeed-indicator/indicated-speed-kt", 120)
            << Read([](const VariableMap &m) { return m.u8(Overspeed); }) << 0.0 << 0.0;
    }

    void packetIntoWords()
    {
        QFETCH(Overrides, values);
        QFETCH(std::function<double(const VariableMap &)>, read);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        // Every row gets its own mirror, so no value from an earlier row can make a later one
        // pass.
        FgMirror mirror{FgPropertyTable(QStringLiteral("c172p"))};
        FgFeed feed(mirror, Marker);
        QVERIFY(feed.take(packet(values)));
        const double got = read(mirror.map());
        QVERIFY2(std::abs(got - expected) <= tolerance,
                 qPrintable(QStringLiteral("%1 instead of %2").arg(got).arg(expected)));
        // The age is -1 until a packet has been mirrored, so a value of 0 or more shows that the
        // packet counted as one.
        QVERIFY(mirror.ageMs() >= 0);
    }

    void newPlaneSettlesAfterTheFirstPacket()
    {
        FgMirror mirror{FgPropertyTable(QStringLiteral("c172p"))};
        QCOMPARE(mirror.ageMs(), -1);
        // Each packet goes through a feed of its own while the mirror stays the same. The settling
        // time therefore has to be kept by the mirror, and replacing the feed must not start it
        // again.
        QVERIFY(FgFeed(mirror, Marker).take(packet()));
        QCOMPARE(mirror.map().u16(NewPlane), 0);
        // The extra 50 ms keep the second packet clear of the limit, so the result does not hang
        // on how exactly the wait is timed.
        QTest::qWait(int(FgMirror::NewPlaneMs) + 50);
        QVERIFY(FgFeed(mirror, Marker).take(packet()));
        QCOMPARE(mirror.map().u16(NewPlane), 1);
    }

    // Every row but the empty packet starts from a packet that would be accepted and spoils one
    // thing, so a refusal can be traced to that one cause.
    void damagedPacketsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        // The latitude is 10 here, while the test first fills the mirror with 5. Should a damaged
        // packet be applied after all, the map's bytes change and the comparison notices.
        const QByteArray good = packet({{QStringLiteral("/position/latitude-deg"), 10}});
        QByteArray unmarked = good;
        // Same length of line and same fields, but the first field no longer starts like one of
        // our markers at all.
        unmarked.replace(Marker, "other1");
        // Another user's packet: the form of ours, without this run's secret.
        QByteArray foreign = good;
        foreign.replace(Marker, FgFeed::newMarker());
        // Only the fixed part of the marker is left. A feed that compared no more than the prefix
        // would accept this packet.
        QByteArray secretless = good;
        secretless.replace(Marker, FgFeed::MarkerPrefix);
        QByteArray shorter = good.trimmed();
        // Cutting at the last separator takes away the last value together with its separator,
        // which leaves exactly one field too few.
        shorter.truncate(shorter.lastIndexOf(FgFeed::Separator));
        // The comma is written out here, so the row tests an extra field only as long as
        // FgFeed::Separator is a comma too.
        QByteArray longer = good.trimmed() + ",1\n";
        // The latitude's field, replaced by text.
        const qsizetype latitudeField = [] {
            const std::vector<PropertyRow> rows = FgPropertyTable().fedRows();
            for (size_t i = 0; i < rows.size(); ++i) {
                // The index is looked up by path, so rows can be added to the table or moved
                // without changing this test. The 1 added to it skips the marker in field 0.
                if (rows[i].property == QLatin1String("/position/latitude-deg"))
                    return qsizetype(i) + 1;
            }
            return qsizetype(-1);
        }();
        // Replaces only the latitude's field and joins the line again, so the number of fields and
        // the marker remain right and the text itself is the one thing left to refuse.
        const auto latitudeAs = [&](const QByteArray &text) {
            QList<QByteArray> fields = packet().trimmed().split(FgFeed::Separator);
            fields[latitudeField] = text;
            return fields.join(FgFeed::Separator) + '\n';
        };
        QTest::newRow("no marker") << unmarked;
        QTest::newRow("another secret") << foreign;
        QTest::newRow("no secret") << secretless;
        QTest::newRow("a field missing") << shorter;
        QTest::newRow("a field too many") << longer;
        QTest::newRow("not a number") << latitudeAs("abc");
        // Qt's conversion to double accepts both nan and inf as numbers, so a successful
        // conversion is not enough to accept a field. These two rows would slip through if that
        // were the only check.
        QTest::newRow("nan") << latitudeAs("nan");
        QTest::newRow("infinite") << latitudeAs("inf");
        // One degree beyond the pole: a well formed number that only the row's low and high limits
        // can refuse.
        QTest::newRow("latitude out of range") << latitudeAs("91");
        QTest::newRow("empty field") << latitudeAs("");
        QTest::newRow("empty packet") << QByteArray();
        // Appending as many spaces as the limit allows bytes pushes the packet over it, however
        // long the good part is. Apart from trailing blanks the content is valid, so the size is
        // the only thing wrong.
        QTest::newRow("oversized") << good.trimmed() + QByteArray(FgFeed::MaxPacketBytes, ' ');
    }

    void damagedPacketsAreIgnored()
    {
        QFETCH(QByteArray, damaged);
        FgMirror mirror{FgPropertyTable(QStringLiteral("c172p"))};
        FgFeed feed(mirror, Marker);
        // A good packet goes first, so there is a state to preserve. On an empty mirror, a damaged
        // packet that wiped the map could go unnoticed.
        QVERIFY(feed.take(packet({{QStringLiteral("/position/latitude-deg"), 5}})));
        const QByteArray before = mapBytes(mirror);
        QSignalSpy reported(&feed, &FgFeed::badPacket);
        QVERIFY(!feed.take(damaged));
        // Both counters are checked: the bad packet is counted by the feed, while the mirror still
        // stands at the one good packet from before.
        QCOMPARE(feed.badPackets(), quint64(1));
        QCOMPARE(mirror.packets(), quint64(1));
        // Comparing the whole map also catches a packet applied in part. All fields have to be
        // checked before the first is stored, or the fields ahead of a bad latitude would already
        // have changed the map.
        QCOMPARE(mapBytes(mirror), before);
        QVERIFY(!feed.lastProblem().isEmpty());
        QCOMPARE(reported.count(), 1);
    }

    // FlightGear prints its packets by this generated file and the parser reads them by the table,
    // so the two must agree on separator, order and number of fields. The test reads the XML back
    // and then plays FlightGear's part with the formats it found.
    void protocolFileMatchesTheParser()
    {
        const std::vector<PropertyRow> rows = FgPropertyTable().fedRows();
        QXmlStreamReader xml(FgFeed::protocolXml(rows, Marker));
        QStringList nodes;
        QStringList formats;
        QString separator;
        while (!xml.atEnd()) {
            // Only the start of an element matters here. readElementText() then consumes the
            // element up to its end tag, so the loop goes on behind it.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("node"))
                nodes << xml.readElementText();
            else if (xml.name() == QLatin1String("format"))
                formats << xml.readElementText();
            else if (xml.name() == QLatin1String("var_separator"))
                separator = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(separator, QString(QLatin1Char(FgFeed::Separator)));
        // There is one node for each row, but one format more, since the marker is constant text
        // without a property behind it. The nodes therefore start with row 0, while the values'
        // formats start at index 1.
        QCOMPARE(qsizetype(nodes.size()), qsizetype(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(nodes[qsizetype(i)], rows[i].property);
        // A line made by the file's formats, as FlightGear prints it, parses.
        QCOMPARE(formats.value(0), QString::fromLatin1(Marker));
        // The marker can also be recovered from the generated file alone, so a file written
        // earlier still tells which marker its packets will carry.
        QCOMPARE(FgFeed::markerOf(FgFeed::protocolXml(rows, Marker)), Marker);
        // The marker's format is used as it stands and each other format prints 0.25. So every
        // format after the first has to be one for a double, and 0.25 has to be a value that every
        // row accepts.
        QStringList fields{formats.value(0)};
        for (qsizetype i = 1; i < formats.size(); ++i)
            fields << QString::asprintf(qPrintable(formats[i]), 0.25);
        QString problem;
        QVERIFY2(FgFeed::parse(fields.join(separator).toLatin1() + '\n', Marker, rows, &problem),
                 qPrintable(problem));
    }

    void repeatedReportsAreSummed()
    {
        // The interval is 200 ms, short enough to wait for in a test. The first report of a kind
        // goes out at once; repeats within the interval are only counted and come out as one
        // summary.
        RepeatedReports reports(200);
        QSignalSpy reported(&reports, &RepeatedReports::reported);
        for (int i = 0; i < 1000; ++i) {
            reports.report(QStringLiteral("a"), QStringLiteral("first a"));
            // b is reported for every fourth i, which makes 250 times against 1000 times for a.
            // The different counts show that the kinds are counted separately.
            if (i % 4 == 0)
                reports.report(QStringLiteral("b"), QStringLiteral("first b"));
        }
        // Only the first a and the first b have come out so far. The loop does not return to the
        // event loop, so no timer can have delivered the summary yet.
        QCOMPARE(reported.count(), 2);
        // Waiting runs the event loop until the summary arrives as the third signal. It leaves out
        // the two reports already shown: 999 of a and 249 of b, 1248 together. The interval of 200
        // ms is given as 1 s.
        QTRY_COMPARE(reported.count(), 3);
        QCOMPARE(reported.at(2).at(0).toString(),
                 QStringLiteral("1248 more like the above in 1 s: a ×999; b ×249"));
        // A new interval reports the first of a kind again.
        reports.report(QStringLiteral("a"), QStringLiteral("a again"));
        QCOMPARE(reported.constLast().at(0).toString(), QStringLiteral("a again"));
        // Longer than the 200 ms interval, so a summary would have come by now. An interval
        // without repeats must end silently, which leaves the count at 4.
        QTest::qWait(300);
        QCOMPARE(reported.count(), 4);
    }

    // The tables have the form of Linux's /proc/net/tcp: addresses and ports in hexadecimal, the
    // state, and the user's number in the uid column. Each row has a different uid, so the result
    // tells which row was picked and not merely that one was.
    void peerOwnerIsTheServersRow_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<std::optional<uint>>("owner");
        const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr "
                                  "tm->when retrnsmt   uid  timeout inode\n";
        // Our client end (port 0xC000 to 0x1519) and the server's end (0x1519 to 0xC000).
        const QByteArray client = "   0: 0100007F:C000 0100007F:1519 01 00000000:00000000 "
                                  "00:00000000 00000000  1000        0 111 1\n";
        // Both ends of a local connection have a row, and the server's is the one with its port on
        // the local side. The ports are the same pair as in the client's row, only exchanged, so a
        // search that ignores the sides would return 1000 instead of 1001.
        const QByteArray server = "   1: 0100007F:1519 0100007F:C000 01 00000000:00000000 "
                                  "00:00000000 00000000  1001        0 222 1\n";
        // The listening socket has the server's port but no peer, and its state is 0A, not the 01
        // of an established connection. It says nothing about who holds the other end of ours.
        const QByteArray listening = "   2: 00000000:1519 00000000:0000 0A 00000000:00000000 "
                                     "00:00000000 00000000  1002        0 333 1\n";
        // A server listening on an IPv6 socket shows its IPv4 connections as mapped addresses: the
        // FFFF block followed by the same loopback address. Comparing only the short form would
        // miss this server.
        const QByteArray mapped = "   0: 0000000000000000FFFF00000100007F:1519 "
                                  "0000000000000000FFFF00000100007F:C000 01 00000000:00000000 "
                                  "00:00000000 00000000  1003        0 444 1\n";
        // The ports and the state fit, but the local address is not loopback, so the row must not
        // count as the server's end.
        const QByteArray elsewhere = "   3: 0A00020F:1519 0100007F:C000 01 00000000:00000000 "
                                     "00:00000000 00000000  1004        0 555 1\n";
        QTest::newRow("server of another user")
            << header + client + server + listening << std::optional<uint>(1001);
        QTest::newRow("only our end") << header + client << std::optional<uint>();
        QTest::newRow("only the listener") << header + listening << std::optional<uint>();
        QTest::newRow("IPv4 on an IPv6 socket") << header + mapped << std::optional<uint>(1003);
        QTest::newRow("not loopback") << header + elsewhere << std::optional<uint>();
        // 60 characters reach past the addresses and the state but end before the uid. The row
        // looks like a match and still has no owner to give, so the answer must be none and not 0.
        QTest::newRow("cut short") << header + server.left(60) << std::optional<uint>();
    }

    void peerOwnerIsTheServersRow()
    {
        QFETCH(QByteArray, table);
        QFETCH(std::optional<uint>, owner);
        // The server's port comes first and the client's second. Exchanged, the call would look
        // for the client's row and answer with the owner of our own end.
        QCOMPARE(PeerOwner::ownerInTable(table, 0x1519, 0xC000), owner);
    }

    void peerOwnerOfARealConnection()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(socket.waitForConnected(5000));
        // Both ends belong to this process, so the owner found in the system's real table must be
        // the current user.
        QCOMPARE(PeerOwner::ownerOfServer(server.serverPort(), socket.localPort()),
                 std::optional<uint>(::getuid()));
        // The same server port with a client port that is not ours finds no owner, which shows
        // that the client's port takes part in the search.
        QCOMPARE(PeerOwner::ownerOfServer(server.serverPort(), quint16(socket.localPort() + 1)),
                 std::optional<uint>());
    }

    // Each row pairs a property set with the exact line sent for it. An empty line stands for a
    // refusal, so a caller has to check for it before sending.
    void setLines_data()
    {
        QTest::addColumn<PropertySet>("set");
        QTest::addColumn<QByteArray>("line");
        const auto number = [](const char *path, double value) {
            return PropertySet::number(QString::fromLatin1(path), value);
        };
        const auto word = [](const char *path, const char *text) {
            return PropertySet::text(QString::fromLatin1(path), QString::fromLatin1(text));
        };
        QTest::newRow("number") << number("/sim/freeze/master", 1)
                                << QByteArray("set /sim/freeze/master 1");
        QTest::newRow("indexed path") << number("/controls/engines/engine[1]/throttle", 0.5)
                                      << QByteArray("set /controls/engines/engine[1]/throttle 0.5");
        QTest::newRow("mode word") << word("/autopilot/locks/heading", "dg-heading-hold")
                                   << QByteArray("set /autopilot/locks/heading dg-heading-hold");
        QTest::newRow("empty mode word")
            << word("/autopilot/locks/heading", "") << QByteArray("set /autopilot/locks/heading ");
        QTest::newRow("space in the path") << number("/sim/freeze master", 1) << QByteArray();
        // The line end inside the path would close the first command and start another. One set
        // must stay one line, so the path is refused as a whole and not shortened.
        QTest::newRow("a second command") << number("/a\r\nset /b", 1) << QByteArray();
        QTest::newRow("relative path") << number("sim/freeze/master", 1) << QByteArray();
        QTest::newRow("parent step") << number("/sim/../x", 1) << QByteArray();
        // A set needs a finite number. Neither this value nor the infinite one in the next row may
        // reach FlightGear as text.
        QTest::newRow("not a number") << number("/sim/freeze/master", qQNaN()) << QByteArray();
        QTest::newRow("infinite") << number("/sim/freeze/master", qInf()) << QByteArray();
        QTest::newRow("word with a space")
            << word("/autopilot/locks/heading", "a b") << QByteArray();
        QTest::newRow("word with a line end")
            << word("/autopilot/locks/heading", "a\nset") << QByteArray();
        // A command is sent with run and has no value, whereas the others are sent with set and a
        // path. In the next row a space would add an argument, so that name is refused.
        QTest::newRow("command") << PropertySet::command(QStringLiteral("reposition"))
                                 << QByteArray("run reposition");
        QTest::newRow("command with an argument")
            << PropertySet::command(QStringLiteral("reposition x")) << QByteArray();
    }

    void setLines()
    {
        QFETCH(PropertySet, set);
        QFETCH(QByteArray, line);
        QCOMPARE(FgProperties::setLine(set), line);
    }

    // Each row writes into a fresh map and then names the bytes a client is said to have written.
    // Words set outside that range are not part of the write but supply the state that the
    // translation looks at, such as being on the ground. The ufo stands for an aircraft without a
    // profile of its own.
    void writesIntoSets_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<std::function<void(VariableMap &)>>("write");
        QTest::addColumn<quint32>("offset");
        QTest::addColumn<quint32>("length");
        QTest::addColumn<QList<Expected>>("expected");
        using Write = std::function<void(VariableMap &)>;
        const QString c172p = QStringLiteral("c172p");
        const QString other = QStringLiteral("ufo");
        const auto path = [](const char *text) { return QString::fromLatin1(text); };

        // The heading goes to the live orientation and to the presets. The presets are what a
        // later reposition starts from, so the two must not drift apart.
        QTest::newRow("true heading")
            << c172p << Write([](VariableMap &m) { m.setS32(PlaneHeading, encodeHeading(270)); })
            << quint32(PlaneHeading) << 4u
            << QList<Expected>{{path("/orientation/heading-deg"), 270},
                               {path("/sim/presets/heading-deg"), 270}};
        QTest::newRow("pause") << c172p << Write([](VariableMap &m) { m.setS32(Pause, 1); })
                               << quint32(Pause) << 4u
                               << QList<Expected>{{path("/sim/freeze/master"), 1},
                                                  {path("/sim/freeze/clock"), 1}};
        // On the ground only the master freeze is set and the clock is explicitly released, while
        // the row before, in the air, freezes both. The OnGround word lies outside the written
        // range and is read as state.
        QTest::newRow("pause on the ground")
            << c172p << Write([](VariableMap &m) {
                   m.setU16(OnGround, 1);
                   m.setS32(Pause, 1);
               })
            << quint32(Pause) << 4u
            << QList<Expected>{{path("/sim/freeze/master"), 1}, {path("/sim/freeze/clock"), 0}};
        QTest::newRow("c172p throttle through the selected engine")
            << c172p << Write([](VariableMap &m) { m.setS16(Throttle1, ThrottleFull); })
            << quint32(Throttle1) << 2u
            << QList<Expected>{{path("/controls/engines/current-engine/throttle"), 1}};
        // throttleOffset() counts engines from 1, FlightGear from 0, so engine 2 is engine[1]. The
        // raw 8192 out of 16383 is 0.50003 and is passed on unrounded.
        QTest::newRow("second engine's throttle")
            << other << Write([](VariableMap &m) { m.setS16(throttleOffset(2), 8192); })
            << throttleOffset(2) << 2u
            << QList<Expected>{{path("/controls/engines/engine[1]/throttle"), 8192.0 / 16383}};
        QTest::newRow("c172p parking brake set")
            << c172p << Write([](VariableMap &m) { m.setS32(ParkingBrake, ParkingBrakeSet); })
            << quint32(ParkingBrake) << 4u
            << QList<Expected>{{path("/sim/model/c172p/brake-parking"), 1}};
        QTest::newRow("parking brake released")
            << other << Write([](VariableMap &m) { m.setS32(ParkingBrake, 0); })
            << quint32(ParkingBrake) << 4u
            << QList<Expected>{{path("/controls/gear/brake-parking"), 0}};
        // Half braking is 7500 here, so the brake does not share the 16383 scale of the throttle:
        // 7500 / 16383 would be 0.458, far outside the tolerance.
        QTest::newRow("left brake")
            << c172p << Write([](VariableMap &m) { m.setS16(LeftBrake, 7500); })
            << quint32(LeftBrake) << 2u
            << QList<Expected>{{path("/controls/gear/brake-left"), 0.5}};
        QTest::newRow("elevator up is negative")
            << c172p << Write([](VariableMap &m) { m.setS16(Elevator, 16383); })
            << quint32(Elevator) << 2u << QList<Expected>{{path("/controls/flight/elevator"), -1}};
        QTest::newRow("flaps half")
            << c172p << Write([](VariableMap &m) { m.setU16(FlapsLever, 8192); })
            << quint32(FlapsLever) << 2u << QList<Expected>{{path("/controls/flight/flaps"), 0.5}};
        // The write covers 6 bytes, which are the words of three legs, yet it leads to a single
        // set because FlightGear has one gear lever.
        QTest::newRow("gear up") << other << Write([](VariableMap &m) {
            m.setS16(GearLever, 0);
            m.setS16(GearLever + 4, 0);
        }) << quint32(GearLever) << 6u
                                 << QList<Expected>{{path("/controls/gear/gear-down"), 0}};
        // An empty list also demands a note: writesIntoSets expects the writer to say why nothing
        // was sent.
        QTest::newRow("the c172p's gear is fixed")
            << c172p << Write([](VariableMap &m) { m.setS16(GearLever, 0); }) << quint32(GearLever)
            << 6u << QList<Expected>{};
        QTest::newRow("speed word 0 stops the aircraft")
            << c172p << Write([](VariableMap &m) { m.setU16(SpeedWord, 0); }) << quint32(SpeedWord)
            << 2u
            << QList<Expected>{{path("/velocities/uBody-fps"), 0},
                               {path("/velocities/vBody-fps"), 0},
                               {path("/velocities/wBody-fps"), 0}};
        // The impulse works on the speed in the map, so the speed word has to be there first: 3200
        // / 32 = 100 knots. An impulse of -6400 takes 10 knots off, and the remaining 90 times
        // 1.6878 gives about 151.9 feet per second along the body axis.
        QTest::newRow("negative impulse slows the aircraft")
            << c172p << Write([](VariableMap &m) {
                   m.setU16(SpeedWord, 3200); // 100 knots
                   m.setS32(EngineImpulse1, -6400);
               })
            << quint32(EngineImpulse1) << 4u
            << QList<Expected>{{path("/velocities/uBody-fps"), 90 * 1.6878099}};
        // writesIntoSets finds this row by its name, because it is the one empty result for which
        // no note is expected. Renaming it here means renaming it there.
        QTest::newRow("positive impulse does nothing")
            << c172p << Write([](VariableMap &m) { m.setS32(EngineImpulse1, 6400); })
            << quint32(EngineImpulse1) << 4u << QList<Expected>{};
        // Automatic positioning is switched off before the altitude is set, so the tower is free
        // when its new value arrives. The raw word counts 19975 to the foot here, which makes 100
        // ft.
        QTest::newRow("tower altitude frees the tower first")
            << c172p << Write([](VariableMap &m) { m.setS32(TowerAltitude, 19975 * 100); })
            << quint32(TowerAltitude) << 4u
            << QList<Expected>{{path("/sim/tower/auto-position"), 0},
                               {path("/sim/tower/altitude-ft"), 100}};
        QTest::newRow("tower longitude west")
            << c172p << Write([](VariableMap &m) {
                   // 270 degrees east of the turn's start is 90 west.
                   const quint64 raw = quint64(0.75 * 281474976710656.0);
                   // The 48 bit value is split over two words: the low 32 bits at the offset and
                   // the high 16 bits 4 bytes further on. Three quarters of 2^48 is
                   // 0xC00000000000, so the low word is 0 and the high one 0xC000. The whole write
                   // is 6 bytes long.
                   m.setS32(TowerLongitude, qint32(quint32(raw & 0xFFFFFFFF)));
                   m.setU16(TowerLongitude + 4, quint16(raw >> 32));
               })
            << quint32(TowerLongitude) << 6u
            << QList<Expected>{{path("/sim/tower/auto-position"), 0},
                               {path("/sim/tower/longitude-deg"), -90}};
        QTest::newRow("autopilot heading bug")
            << c172p
            << Write([](VariableMap &m) { m.setS32(AutopilotHeading, autopilotHeadingToRaw(250)); })
            << quint32(AutopilotHeading) << 4u
            << QList<Expected>{{path("/autopilot/settings/heading-bug-deg"), 250}};
        QTest::newRow("c172p altitude target")
            << c172p << Write([](VariableMap &m) {
                   m.setS32(AutopilotAltitude, autopilotAltitudeToRaw(5000));
               })
            << quint32(AutopilotAltitude) << 4u
            << QList<Expected>{{path("/autopilot/navoria/settings/target-altitude-ft"), 5000}};
        // The same raw altitude as in the row before ends in a different property, since the
        // target's path depends on the aircraft's autopilot.
        QTest::newRow("generic autopilot altitude in feet")
            << other << Write([](VariableMap &m) {
                   m.setS32(AutopilotAltitude, autopilotAltitudeToRaw(5000));
               })
            << quint32(AutopilotAltitude) << 4u
            << QList<Expected>{{path("/autopilot/settings/target-altitude-ft"), 5000}};
        QTest::newRow("c172p climb rate flown as asked")
            << c172p << Write([](VariableMap &m) { m.setS32(AutopilotVerticalSpeed, -580); })
            << quint32(AutopilotVerticalSpeed) << 4u
            << QList<Expected>{{path("/autopilot/navoria/settings/vertical-speed-fpm"), -580}};
        // With altitude hold on, the written rate gives only the size and the direction comes from
        // the altitudes. Neither altitude is set in this map, and that counts as a climb: -1200
        // becomes 1200. In the row before, without the hold, -580 keeps its sign.
        QTest::newRow("c172p climb rate towards the altitude")
            << c172p << Write([](VariableMap &m) {
                   m.setU8(AutopilotAltitudeHold, 1);
                   m.setS32(AutopilotVerticalSpeed, -1200);
               })
            << quint32(AutopilotVerticalSpeed) << 4u
            << QList<Expected>{{path("/autopilot/navoria/settings/vertical-speed-fpm"), 1200}};
        // Switching the master on sends the complete state, the targets and speeds first and the
        // locks after them, so no mode engages on an old target. Heading hold gives roll mode 2
        // and brings the heading bug along. The rate of 0 is kept, since no altitude is being
        // held.
        QTest::newRow("KAP140 on with heading hold")
            << c172p << Write([](VariableMap &m) {
                   m.setU8(AutopilotHeadingHold, 1);
                   m.setS32(AutopilotVerticalSpeed, 0);
                   m.setS32(AutopilotMaster, 1);
               })
            << quint32(AutopilotMaster) << 4u
            << QList<Expected>{{path("/autopilot/navoria/settings/rotate-kt"), 55},
                               {path("/autopilot/navoria/settings/climb-min-kt"), 62},
                               {path("/autopilot/navoria/settings/target-altitude-ft"), 0},
                               {path("/autopilot/navoria/settings/vertical-speed-fpm"), 0},
                               {path("/autopilot/settings/heading-bug-deg"), 0},
                               {path("/autopilot/KAP140/settings/target-intercept-angle"), 0},
                               {path("/autopilot/KAP140/locks/hdg-hold"), 1},
                               {path("/autopilot/KAP140/locks/alt-hold"), 0},
                               {path("/autopilot/KAP140/locks/roll-axis"), 1},
                               {path("/autopilot/KAP140/locks/pitch-axis"), 0},
                               {path("/autopilot/KAP140/locks/roll-mode"), 2},
                               {path("/autopilot/KAP140/locks/pitch-mode"), 0},
                               {path("/autopilot/navoria/locks/pitch"), 1},
                               {path("/autopilot/navoria/locks/ground-steer"), 0}};
        // The write touches only the hold byte, but with the master already on it sends the modes
        // in full. A rate of 0 would never reach the target, so the default climb takes its place.
        // Without heading hold the roll mode is 1 and no heading bug is sent.
        QTest::newRow("c172p altitude hold without a rate climbs at the default")
            << c172p << Write([](VariableMap &m) {
                   m.setS32(AutopilotMaster, 1);
                   m.setS32(AutopilotAltitude, autopilotAltitudeToRaw(3000));
                   m.setU8(AutopilotAltitudeHold, 1);
               })
            << quint32(AutopilotAltitudeHold) << 1u
            << QList<Expected>{{path("/autopilot/navoria/settings/rotate-kt"), 55},
                               {path("/autopilot/navoria/settings/climb-min-kt"), 62},
                               {path("/autopilot/navoria/settings/target-altitude-ft"), 3000},
                               {path("/autopilot/navoria/settings/vertical-speed-fpm"),
                                FgWriter::DefaultClimbFpm},
                               {path("/autopilot/KAP140/locks/hdg-hold"), 0},
                               {path("/autopilot/KAP140/locks/alt-hold"), 0},
                               {path("/autopilot/KAP140/locks/roll-axis"), 1},
                               {path("/autopilot/KAP140/locks/pitch-axis"), 0},
                               {path("/autopilot/KAP140/locks/roll-mode"), 1},
                               {path("/autopilot/KAP140/locks/pitch-mode"), 0},
                               {path("/autopilot/navoria/locks/pitch"), 2},
                               {path("/autopilot/navoria/locks/ground-steer"), 0}};
        QTest::newRow("master off touches nothing, whatever the holds")
            << c172p << Write([](VariableMap &m) {
                   m.setU8(AutopilotHeadingHold, 1);
                   m.setU8(AutopilotAltitudeHold, 1);
                   m.setS32(AutopilotMaster, 0);
               })
            << quint32(AutopilotMaster) << 4u << QList<Expected>{};
        // Here the modes are words and not numbers, so the expected value is 0 beside each word.
        // With altitude hold off, the vertical axis gets the vertical speed mode.
        QTest::newRow("generic autopilot heading hold")
            << other << Write([](VariableMap &m) {
                   m.setS32(AutopilotMaster, 1);
                   m.setU8(AutopilotHeadingHold, 1);
               })
            << quint32(AutopilotHeadingHold) << 1u
            << QList<Expected>{
                   {path("/autopilot/locks/heading"), 0, QStringLiteral("dg-heading-hold")},
                   {path("/autopilot/locks/altitude"), 0, QStringLiteral("vertical-speed-hold")}};
        QTest::newRow("slew has no counterpart")
            << c172p << Write([](VariableMap &m) { m.setU8(Slew, 1); }) << quint32(Slew) << 1u
            << QList<Expected>{};
        QTest::newRow("indicated airspeed is only read")
            << c172p << Write([](VariableMap &m) { m.setS32(IndicatedAirspeed, 0); })
            << quint32(IndicatedAirspeed) << 4u << QList<Expected>{};
    }

    void writesIntoSets()
    {
        QFETCH(QString, aircraft);
        QFETCH(std::function<void(VariableMap &)>, write);
        QFETCH(quint32, offset);
        QFETCH(quint32, length);
        QFETCH(QList<Expected>, expected);
        // A fresh map and a fresh writer for each row: the writer remembers what it has switched
        // on, moved and noted, so a shared one would let the rows influence each other.
        VariableMap map;
        write(map);
        FgWriter writer{FgPropertyTable(aircraft)};
        QStringList notes;
        const std::vector<PropertySet> sets = writer.translate(map, offset, length, &notes);
        // The complete result is collected as text before anything is compared, so a failure shows
        // every set that was sent and not only the first that differs.
        QStringList got;
        for (const PropertySet &set : sets)
            got << set.path + QLatin1Char('=') + FgProperties::shown(set);
        QVERIFY2(qsizetype(sets.size()) == expected.size(), qPrintable(got.join(QLatin1Char(' '))));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const PropertySet &set = sets[size_t(i)];
            QCOMPARE(set.path, expected[i].path);
            QVERIFY(set.word == expected[i].word);
            // The tolerance grows with the value but does not fall below 0.001: 5000 ft may be off
            // by 5, a lever at 0.5 by 0.001. This covers the rounding of the raw words.
            QVERIFY2(std::abs(set.value - expected[i].value) <=
                         1e-3 * std::max(1.0, std::abs(expected[i].value)),
                     qPrintable(got.join(QLatin1Char(' '))));
            // Each translated set also has to survive the line check, otherwise the write would
            // look successful here and still send nothing.
            QVERIFY(!FgProperties::setLine(set).isEmpty());
        }
        // A write that sends nothing says why (once), unless nothing was asked of FlightGear.
        const bool asked = qstrcmp(QTest::currentDataTag(), "positive impulse does nothing") != 0;
        // A note is expected exactly when nothing was sent although something was asked for. A
        // write that led to sets must leave the notes empty as well.
        QCOMPARE(!notes.isEmpty(), expected.isEmpty() && asked);
        notes.clear();
        // The same write once more must stay silent. Clients repeat their writes, and the reason
        // for dropping one is worth telling only once.
        writer.translate(map, offset, length, &notes);
        QVERIFY(notes.isEmpty());
    }

    void masterOffUndoesOnlyWhatWasSwitchedOn()
    {
        // The master is set in the map from the start, with a position and heading on the ground,
        // so the first translation already has a line to hold. One writer is used throughout,
        // since the test is about what it remembers between calls.
        VariableMap map;
        map.setU16(OnGround, 1);
        map.setS64(PlaneLatitude, latitudeToRaw(21.3068));
        map.setS64(PlaneLongitude, longitudeToRaw(-157.9449));
        map.setS32(PlaneHeading, encodeHeading(90));
        map.setS32(AutopilotMaster, 1);
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        // Returns no value when the path was not sent, which is different from being sent as 0.
        // The checks further down depend on that difference.
        const auto valueOf = [](const std::vector<PropertySet> &sets, const char *path) {
            for (const PropertySet &set : sets) {
                if (set.path == QLatin1String(path))
                    return std::optional<double>(set.value);
            }
            return std::optional<double>();
        };
        // On the ground the roll keeps the line the aircraft stands on.
        std::vector<PropertySet> sets = writer.translate(map, AutopilotMaster, 4, nullptr);
        QCOMPARE(valueOf(sets, "/autopilot/navoria/locks/ground-steer"), 1.0);
        QCOMPARE(valueOf(sets, "/autopilot/navoria/settings/line-course-deg"), 90.0);
        QCOMPARE(valueOf(sets, "/autopilot/navoria/settings/line-latitude-deg"), 21.3068);
        // The line is sent with the sine of its course as well as the course itself: for 90
        // degrees it is 1.
        QVERIFY(std::abs(*valueOf(sets, "/autopilot/navoria/settings/line-sin") - 1) < 1e-9);
        // Written again (as each takeoff tick does) the line stays where it was set.
        map.setS64(PlaneLongitude, longitudeToRaw(-157.94));
        sets = writer.translate(map, AutopilotMaster, 4, nullptr);
        // The aircraft has moved east since the first write. Sending the line again would tie it
        // to the new position each time, so only the modes are repeated.
        QVERIFY(!valueOf(sets, "/autopilot/navoria/settings/line-longitude-deg"));
        QCOMPARE(valueOf(sets, "/autopilot/navoria/locks/ground-steer"), 1.0);

        // Off: the modes switched on here go off, the surfaces stay with the pilot.
        map.setS32(AutopilotMaster, 0);
        sets = writer.translate(map, AutopilotMaster, 4, nullptr);
        QCOMPARE(valueOf(sets, "/autopilot/KAP140/locks/roll-axis"), 0.0);
        QCOMPARE(valueOf(sets, "/autopilot/navoria/locks/pitch"), 0.0);
        QCOMPARE(valueOf(sets, "/autopilot/navoria/locks/ground-steer"), 0.0);
        // Neither control surface may be in the result at all. Even a 0 would count as a write and
        // would centre what the pilot is holding.
        QVERIFY(!valueOf(sets, "/controls/flight/aileron"));
        QVERIFY(!valueOf(sets, "/controls/flight/elevator"));
        // Off again, or a heading written with the master off: the heading bug only.
        QVERIFY(writer.translate(map, AutopilotMaster, 4, nullptr).empty());
        map.setS32(AutopilotHeading, autopilotHeadingToRaw(120));
        sets = writer.translate(map, AutopilotHeading, 4, nullptr);
        QCOMPARE(sets.size(), size_t(1));
        QCOMPARE(sets.front().path, QStringLiteral("/autopilot/settings/heading-bug-deg"));
    }

    void placementKeepsTheWrittenHeading()
    {
        VariableMap map;
        map.setU16(OnGround, 1);
        map.setS64(PlaneLatitude, latitudeToRaw(10));
        map.setS64(PlaneLongitude, longitudeToRaw(20));
        map.setS32(PlaneHeading, encodeHeading(0));
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        // The order a runway placement writes in: heading, latitude, longitude.
        map.setS32(PlaneHeading, encodeHeading(89));
        // Two sets, the live heading and the preset, the same pair as in the "true heading" row.
        // The writer also keeps the 89 for the move that follows.
        QCOMPARE(writer.translate(map, PlaneHeading, 4, nullptr).size(), size_t(2));
        map.setS64(PlaneLatitude, latitudeToRaw(21.325));
        // A position write sends nothing yet and only marks a move as pending. Latitude and
        // longitude arrive one after the other, and moving at once would first take the aircraft
        // to 21.325 north, 20 east.
        QVERIFY(writer.translate(map, PlaneLatitude, 8, nullptr).empty());
        map.setS64(PlaneLongitude, longitudeToRaw(-157.943));
        QVERIFY(writer.translate(map, PlaneLongitude, 8, nullptr).empty());
        QVERIFY(writer.placementPending());
        // The next packet puts FlightGear's own heading back in the map first.
        map.setS32(PlaneHeading, encodeHeading(0));

        const std::vector<PropertySet> sets = writer.placement(map);
        QVERIFY(!writer.placementPending());
        // The hash is for looking up values only. It loses the order of the sets, so the check for
        // the final command uses the list itself.
        QHash<QString, PropertySet> byPath;
        for (const PropertySet &set : sets)
            byPath.insert(set.path, set);
        // The command has to be last: it makes FlightGear start from the presets, so a preset sent
        // after it would come too late for this move.
        QVERIFY(sets.back().run);
        QCOMPARE(sets.back().path, QStringLiteral("reposition"));
        // The map says 0 again by now, so 89 can only come from what the writer kept when the
        // heading was written.
        QCOMPARE(byPath.value(QStringLiteral("/sim/presets/heading-deg")).value, 89.0);
        QVERIFY(std::abs(byPath.value(QStringLiteral("/sim/presets/latitude-deg")).value - 21.325) <
                1e-6);
        QVERIFY(std::abs(byPath.value(QStringLiteral("/sim/presets/longitude-deg")).value +
                         157.943) < 1e-6);
        QCOMPARE(byPath.value(QStringLiteral("/sim/presets/onground")).value, 1.0);
        QVERIFY(byPath.value(QStringLiteral("/sim/presets/airport-id")).word == QString());

        // Written again while FlightGear is still moving: no second move.
        QVERIFY(writer.translate(map, PlaneLatitude, 16, nullptr).empty());
        // The write of 16 bytes covers latitude and longitude together with unchanged values. The
        // writer recognises its own last target, so a client that repeats its position does not
        // restart the move.
        QVERIFY(writer.placement(map).empty());
        // The runway's elevation written next would put the gear under the ground.
        map.setU16(OnGround, 0);
        map.setS64(PlaneAltitude, altitudeToRaw(500));
        map.setS64(PlaneAltitude, altitudeToRaw(13));
        QStringList notes;
        // The map reads airborne by now, so the refusal cannot rest on the OnGround word alone.
        // The write is dropped with one note.
        QVERIFY(writer.translate(map, PlaneAltitude, 8, &notes).empty());
        QCOMPARE(notes.size(), 1);
    }

    // A move onto the ground beside FlightGear's runway, heading down it, puts the
    // aircraft on its centre line along it; other moves go where they were asked.
    void groundMoveTakesFlightGearsCentreLine_data()
    {
        QTest::addColumn<double>("metresNorth");
        QTest::addColumn<double>("east"); // degrees of longitude past the 09 end
        QTest::addColumn<double>("heading");
        QTest::addColumn<bool>("airborne");
        QTest::addColumn<bool>("runwaysKnown");
        QTest::addColumn<std::optional<double>>("placedHeading"); // none: placed as asked
        const std::optional<double> none;
        // The aircraft is moved 45 m sideways onto the line and its heading goes from 88 to the
        // runway's 90.
        QTest::newRow("45 m left of 09")
            << 45.0 << 0.0 << 88.0 << false << true << std::optional<double>(90);
        // 0.0029 degrees of longitude are about 300 m at this latitude. A start this far before
        // the threshold still belongs to the runway; 1000 m, further down, does not.
        QTest::newRow("20 m right of 09, 300 m before it")
            << -20.0 << -0.0029 << 91.0 << false << true << std::optional<double>(90);
        // Heading 272 is nearest to the other end's direction, so the result is 270. The line is
        // the same, but the end has to be chosen by heading.
        QTest::newRow("30 m beside 27, half way down it")
            << 30.0 << 0.02 << 272.0 << false << true << std::optional<double>(270);
        QTest::newRow("on the apron 150 m beside") << 150.0 << 0.0 << 90.0 << false << true << none;
        QTest::newRow("across the runway") << 20.0 << 0.01 << 0.0 << false << true << none;
        QTest::newRow("1 km before it") << 10.0 << -0.0097 << 90.0 << false << true << none;
        QTest::newRow("in the air over it") << 30.0 << 0.0 << 90.0 << true << true << none;
        QTest::newRow("runways not known yet") << 30.0 << 0.0 << 90.0 << false << false << none;
    }

    void groundMoveTakesFlightGearsCentreLine()
    {
        QFETCH(double, metresNorth);
        QFETCH(double, east);
        QFETCH(double, heading);
        QFETCH(bool, airborne);
        QFETCH(bool, runwaysKnown);
        QFETCH(std::optional<double>, placedHeading);
        // Declared before the writer, whose function refers to it, so it outlives every call made
        // through that function.
        const Scenery runways = oneRunway();
        VariableMap map;
        map.setU16(OnGround, airborne ? 0 : 1);
        map.setS64(PlaneAltitude, altitudeToRaw(airborne ? 3000 : 13));
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        // The writer gets a function rather than the runways themselves, so it can ask at the time
        // of the move. A null answer means that no runways are known yet, and the aircraft then
        // goes where it was asked to go.
        writer.setRunways([&] { return runwaysKnown ? &runways : nullptr; });
        const double latitude = northOfTheLine(metresNorth);
        const double longitude = RunwayWest + east;
        // The writes follow the order of a real placement, each translated on its own: heading
        // first, then latitude and longitude. The move is made only when placement() is called.
        map.setS32(PlaneHeading, encodeHeading(heading));
        writer.translate(map, PlaneHeading, 4, nullptr);
        map.setS64(PlaneLatitude, latitudeToRaw(latitude));
        writer.translate(map, PlaneLatitude, 8, nullptr);
        map.setS64(PlaneLongitude, longitudeToRaw(longitude));
        writer.translate(map, PlaneLongitude, 8, nullptr);
        QHash<QString, double> byPath;
        for (const PropertySet &set : writer.placement(map))
            byPath.insert(set.path, set.value);
        const double placedLatitude = byPath.value(QStringLiteral("/sim/presets/latitude-deg"));
        const double placedLongitude = byPath.value(QStringLiteral("/sim/presets/longitude-deg"));
        // Converted to metres so the limit can be read directly: less than 1 cm off the centre
        // line.
        const double metresOff = (placedLatitude - RunwayLatitude) * MetresPerDegreeLatitude;
        if (placedHeading) {
            QVERIFY2(std::abs(metresOff) < 0.01, qPrintable(QString::number(metresOff)));
            QCOMPARE(byPath.value(QStringLiteral("/sim/presets/heading-deg")), *placedHeading);
        } else {
            // Without a matching runway the latitude has to come through unchanged, and the
            // heading has to be the written one and not a rounded or aligned one.
            QVERIFY(std::abs(placedLatitude - latitude) < 1e-9);
            QCOMPARE(byPath.value(QStringLiteral("/sim/presets/heading-deg")), heading);
        }
        // Along the runway the aircraft stays where it was asked to be.
        QVERIFY(std::abs(placedLongitude - longitude) < 1e-9);
        // The client writing its own target again makes no second move.
        writer.translate(map, PlaneLatitude, 16, nullptr);
        // The map still holds the position that was asked for, not the one on the centre line. A
        // repeat therefore has to be recognised by the request; compared with the corrected
        // position it would look like a new target.
        QVERIFY(writer.placement(map).empty());
    }

    // The takeoff roll keeps FlightGear's centre line of the runway the aircraft
    // stands on, whatever the line it stands on; off any runway, that line.
    void takeoffRollKeepsFlightGearsCentreLine_data()
    {
        QTest::addColumn<double>("metresNorth");
        QTest::addColumn<double>("heading");
        QTest::addColumn<double>("lineLatitude");
        QTest::addColumn<double>("lineCourse");
        // The line is expected at the runway's own latitude and course, although the aircraft
        // stands 8 m beside it and points 2 degrees off.
        QTest::newRow("8 m left of 09, heading 2 degrees off")
            << 8.0 << 88.0 << RunwayLatitude << 90.0;
        // At 120 m no runway matches, so the line runs through the aircraft's own position along
        // its own heading of 88.
        QTest::newRow("on the taxiway 120 m beside")
            << 120.0 << 88.0 << northOfTheLine(120) << 88.0;
    }

    void takeoffRollKeepsFlightGearsCentreLine()
    {
        QFETCH(double, metresNorth);
        QFETCH(double, heading);
        QFETCH(double, lineLatitude);
        QFETCH(double, lineCourse);
        const Scenery runways = oneRunway();
        VariableMap map;
        map.setU16(OnGround, 1);
        map.setS64(PlaneLatitude, latitudeToRaw(northOfTheLine(metresNorth)));
        // 0.001 degrees is about 100 m east of the 09 end, so the aircraft stands on the length of
        // the runway and only its distance to the side varies.
        map.setS64(PlaneLongitude, longitudeToRaw(RunwayWest + 0.001));
        map.setS32(PlaneHeading, encodeHeading(heading));
        map.setS32(AutopilotMaster, 1);
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        writer.setRunways([&] { return &runways; });
        QHash<QString, double> byPath;
        for (const PropertySet &set : writer.translate(map, AutopilotMaster, 4, nullptr))
            byPath.insert(set.path, set.value);
        QCOMPARE(byPath.value(QStringLiteral("/autopilot/navoria/locks/ground-steer")), 1.0);
        QVERIFY(
            std::abs(byPath.value(QStringLiteral("/autopilot/navoria/settings/line-latitude-deg")) -
                     lineLatitude) < 1e-7);
        QVERIFY(
            std::abs(byPath.value(QStringLiteral("/autopilot/navoria/settings/line-course-deg")) -
                     lineCourse) < 1e-3);
    }

    // Standing on the ground the aircraft reads no airspeed, whatever FlightGear's
    // indicator shows (a light headwind, or while paused where a flight left it);
    // rolling or flying it reads the indicator.
    void standingAircraftReadsNoAirspeed_data()
    {
        QTest::addColumn<double>("wow");
        QTest::addColumn<double>("groundSpeed");
        QTest::addColumn<double>("indicated");
        QTest::addColumn<double>("read");
        QTest::newRow("paused after a move down from the air") << 1.0 << 0.001 << 23.4 << 0.0;
        QTest::newRow("in a 3 kt headwind") << 1.0 << 0.0 << 2.5 << 0.0;
        QTest::newRow("rolling") << 1.0 << 20.0 << 22.0 << 22.0;
        // Together with the first two rows this brackets the speed that counts as standing: 0.001
        // knots does, 1.5 knots does not.
        QTest::newRow("just started rolling") << 1.0 << 1.5 << 4.0 << 4.0;
        // Slow over the ground but with no weight on the wheels, so the indicator counts. Ground
        // speed alone must not blank the airspeed.
        QTest::newRow("hovering over the ground") << 0.0 << 0.5 << 12.0 << 12.0;
    }

    void standingAircraftReadsNoAirspeed()
    {
        QFETCH(double, wow);
        QFETCH(double, groundSpeed);
        QFETCH(double, indicated);
        QFETCH(double, read);
        FgMirror mirror{FgPropertyTable()};
        // All three values travel in the same packet, so the airspeed word has to be worked out
        // from the packet as a whole and not from its own field alone.
        QVERIFY(FgFeed(mirror, Marker)
                    .take(packet(
                        {{QStringLiteral("/gear/gear[0]/wow"), wow},
                         {QStringLiteral("/velocities/groundspeed-kt"), groundSpeed},
                         {QStringLiteral("/instrumentation/airspeed-indicator/indicated-speed-kt"),
                          indicated}})));
        QVERIFY(std::abs(speedFromRaw(mirror.map().s32(IndicatedAirspeed)) - read) < 0.01);
    }

    // A restart is due only when all conditions meet: an aircraft that needs it, a move on the
    // ground, and an engine known to be running before. Each later row changes one of them.
    void engineRestartAfterAGroundMove_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<bool>("airborne");
        QTest::addColumn<std::optional<bool>>("running");
        QTest::addColumn<bool>("restart");
        const QString c172p = QStringLiteral("c172p");
        QTest::newRow("c172p on the ground, engine running")
            << c172p << false << std::optional<bool>(true) << true;
        QTest::newRow("engine off before") << c172p << false << std::optional<bool>(false) << false;
        QTest::newRow("engine not known yet") << c172p << false << std::optional<bool>() << false;
        QTest::newRow("in the air") << c172p << true << std::optional<bool>(true) << false;
        QTest::newRow("aircraft without the need")
            << QStringLiteral("ufo") << false << std::optional<bool>(true) << false;
    }

    void engineRestartAfterAGroundMove()
    {
        QFETCH(QString, aircraft);
        QFETCH(bool, airborne);
        QFETCH(std::optional<bool>, running);
        QFETCH(bool, restart);
        VariableMap map;
        map.setU16(OnGround, airborne ? 0 : 1);
        map.setS64(PlaneAltitude, altitudeToRaw(airborne ? 3000 : 0));
        FgWriter writer{FgPropertyTable(aircraft)};
        // The first argument is the gyro's heading, left unknown here, and the second whether the
        // engine runs. It has to be told before the move, because the move is what decides about
        // the restart.
        writer.setInstruments(std::nullopt, running);
        map.setS64(PlaneLatitude, latitudeToRaw(21.3));
        writer.translate(map, PlaneLatitude, 8, nullptr);
        // The restart belongs to a move that was really made, so the test first makes sure that
        // placement() produced one.
        QVERIFY(!writer.placement(map).empty());
        QCOMPARE(writer.takeEngineRestart(), restart);
        // Taking the restart clears it. A second call answers no, so one move cannot start the
        // engine twice.
        QVERIFY(!writer.takeEngineRestart());
    }

    // Moved again before the start after the first move has ended (the engine is
    // not running yet, or was paused): the start is owed still, and made again.
    void engineRestartOwedAcrossMoves()
    {
        VariableMap map;
        map.setU16(OnGround, 1);
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        writer.setInstruments(std::nullopt, true);
        // Writes a latitude, makes the move and returns whether there was one. Each call below
        // uses a different latitude, since a repeated target makes no new move.
        const auto moveTo = [&](double latitude) {
            map.setS64(PlaneLatitude, latitudeToRaw(latitude));
            writer.translate(map, PlaneLatitude, 8, nullptr);
            return !writer.placement(map).empty();
        };
        QVERIFY(moveTo(21.3));
        QVERIFY(writer.takeEngineRestart());
        // The engine now reports stopped, but only because the start after the first move has not
        // ended. Going by this report alone, the second move would leave the aircraft with a dead
        // engine.
        writer.setInstruments(std::nullopt, false);
        QVERIFY(moveTo(21.1));
        QVERIFY(writer.takeEngineRestart());
        // Once the start has ended, a stopped engine stays stopped after a move.
        writer.controlsAfterStart();
        // controlsAfterStart() has closed the start, so nothing is owed any more and the engine's
        // last report, stopped, decides.
        QVERIFY(moveTo(20.9));
        QVERIFY(!writer.takeEngineRestart());
    }

    void anotherWriteMakesThePendingMoveFirst()
    {
        VariableMap map;
        map.setU16(OnGround, 1);
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        map.setS64(PlaneLatitude, latitudeToRaw(21.3));
        // The latitude write only leaves a pending move, so any sets in the next result that
        // belong to it must have been brought out by the pause.
        QVERIFY(writer.translate(map, PlaneLatitude, 8, nullptr).empty());
        map.setS32(Pause, 1);
        const std::vector<PropertySet> sets = writer.translate(map, Pause, 4, nullptr);
        QVERIFY(sets.size() > 3);
        // Counted from the end: the move's final command, then the two sets of the pause. The
        // order in which the client wrote is kept, so the aircraft is moved before the simulator
        // is frozen.
        QCOMPARE(sets[sets.size() - 3].path, QStringLiteral("reposition"));
        QCOMPARE(sets[sets.size() - 2].path, QStringLiteral("/sim/freeze/master"));
        QCOMPARE(sets.back().path, QStringLiteral("/sim/freeze/clock"));
    }

    void airborneMoveKeepsAltitudeAndSpeed()
    {
        VariableMap map;
        map.setU16(OnGround, 0);
        // The client writes only a latitude later on. Altitude and airspeed come from the map,
        // where they stand for the current flight, and have to be carried into the presets.
        map.setS64(PlaneAltitude, altitudeToRaw(3000));
        map.setS32(IndicatedAirspeed, speedToRaw(110));
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        map.setS64(PlaneLatitude, latitudeToRaw(21.3));
        writer.translate(map, PlaneLatitude, 8, nullptr);
        QHash<QString, double> byPath;
        for (const PropertySet &set : writer.placement(map))
            byPath.insert(set.path, set.value);
        // Here value() would also give 0 for a path that was not sent, so the altitude and
        // airspeed below are what really prove that the presets were filled.
        QCOMPARE(byPath.value(QStringLiteral("/sim/presets/onground")), 0.0);
        QVERIFY(std::abs(byPath.value(QStringLiteral("/sim/presets/altitude-ft")) - 3000) < 0.01);
        QVERIFY(std::abs(byPath.value(QStringLiteral("/sim/presets/airspeed-kt")) - 110) < 0.01);
    }

    // The bug is set against the gyro, which can differ from the true heading. The writer
    // therefore turns the wanted heading into a turn from the present one and applies that to the
    // gyro's reading. Without a gyro reading the written heading goes out as it is, as in the
    // "autopilot heading bug" row.
    void autopilotHeadingFollowsTheGyro()
    {
        VariableMap map;
        map.setS32(PlaneHeading, encodeHeading(95));
        map.setS32(MagneticVariation, magneticVariationToRaw(10));
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        // The gyro reads 100 while the aircraft flies 95 true; 80 magnetic is 90 true,
        // a turn of 5 degrees left, so the bug goes 5 left of the gyro.
        writer.setInstruments(100.0);
        map.setS32(AutopilotHeading, autopilotHeadingToRaw(80));
        const auto bug = writer.translate(map, AutopilotHeading, 4, nullptr);
        QCOMPARE(bug.size(), size_t(1));
        // The 95 is the gyro's 100 less the 5 degree turn. That it equals the aircraft's true
        // heading in the map is a coincidence of the numbers chosen.
        QVERIFY(std::abs(bug[0].value - 95) < 0.01);
    }

    void loadingFlightGearIsNotMirrored()
    {
        FgMirror mirror{FgPropertyTable(QStringLiteral("c172p"))};
        FgFeed feed(mirror, Marker);
        QSignalSpy taken(&feed, &FgFeed::packetTaken);
        // The packet is well formed, so take() answers true, but its values are those of a
        // simulator still loading. An altitude of -999 must not reach the map.
        QVERIFY(feed.take(packet({{QStringLiteral("/sim/sceneryloaded"), 0},
                                  {QStringLiteral("/position/altitude-ft"), -999}})));
        QCOMPARE(mirror.packets(), quint64(0));
        QCOMPARE(mirror.ageMs(), qint64(-1));
        // A waiting packet has its own counter, so it can be told apart from silence as well as
        // from a damaged packet.
        QCOMPARE(feed.waitingPackets(), quint64(1));
        QCOMPARE(taken.count(), 0);
        // The default packet has its Ready row at 1, and from the first such packet on the mirror
        // is filled and the signal is sent.
        QVERIFY(feed.take(packet()));
        QCOMPARE(taken.count(), 1);
    }

    void writtenControlReadsBackUntilFlightGearTakesIt()
    {
        FgMirror mirror{FgPropertyTable(QStringLiteral("c172p"))};
        FgFeed feed(mirror, Marker);
        const QString pause = QStringLiteral("/sim/freeze/master");
        const QString throttle = QStringLiteral("/controls/engines/engine[0]/throttle");
        QVERIFY(feed.take(packet()));
        // A client writes pause on and half throttle.
        mirror.map().setS32(Pause, 1);
        mirror.map().setS16(Throttle1, 8192);
        // Writing into the map is not enough: hold() is what keeps the next packet from
        // overwriting the word. It takes the row, since what has to be kept is that row's bytes.
        QVERIFY(mirror.hold(*FgPropertyTable().rowAt(Pause)));
        QVERIFY(mirror.hold(*FgPropertyTable().rowAt(Throttle1)));
        // FlightGear's next packet was sent before it took them.
        QVERIFY(feed.take(packet()));
        // The packet still says 0 for both. Without the hold a client would see its own write
        // undone for a moment and might write again.
        QCOMPARE(mirror.map().s32(Pause), 1);
        QCOMPARE(mirror.map().s16(Throttle1), qint16(8192));
        // Then it reports them (the throttle as the fraction it was set to).
        QVERIFY(feed.take(packet({{pause, 1}, {throttle, 8192.0 / 16383}})));
        // From then on FlightGear's values count again.
        QVERIFY(feed.take(packet()));
        // The hold ended because FlightGear reported the written value, without waiting for
        // HoldMs. 8192 / 16383 has to turn back into exactly 8192, or the throttle would not be
        // recognised as taken.
        QCOMPARE(mirror.map().s32(Pause), 0);
        QCOMPARE(mirror.map().s16(Throttle1), qint16(0));
    }

    void heldControlGivesWayAfterAWhile()
    {
        // FlightGear refused the write: after a while the map shows what it holds.
        FgMirror mirror{FgPropertyTable(QStringLiteral("c172p"))};
        FgFeed feed(mirror, Marker);
        mirror.map().setS32(ParkingBrake, 0);
        // The brake is written as released while each packet reports it as set, so a matching
        // report that would end the hold never comes.
        QVERIFY(mirror.hold(*FgPropertyTable().rowAt(ParkingBrake)));
        QVERIFY(feed.take(packet({{QStringLiteral("/controls/gear/brake-parking"), 1}})));
        QCOMPARE(mirror.map().s32(ParkingBrake), 0);
        // The 50 ms on top make sure the time limit has passed. The packet after the wait then
        // brings back FlightGear's own state.
        QTest::qWait(int(FgMirror::HoldMs) + 50);
        QVERIFY(feed.take(packet({{QStringLiteral("/controls/gear/brake-parking"), 1}})));
        QCOMPARE(mirror.map().s32(ParkingBrake), ParkingBrakeSet);
        // Positions are not held: a move shows when FlightGear has made it.
        QVERIFY(!mirror.hold(*FgPropertyTable().rowAt(PlaneLatitude)));
    }

    void fixedGearReadsDown()
    {
        // The c172p reports its gear lever up although its gear cannot move.
        FgMirror mirror{FgPropertyTable(QStringLiteral("c172p"))};
        QVERIFY(
            FgFeed(mirror, Marker).take(packet({{QStringLiteral("/controls/gear/gear-down"), 0}})));
        // The feed says 0 but the word reads down, so clients that check the gear do not take the
        // aircraft for one with its wheels up.
        QCOMPARE(mirror.map().s16(GearLever), qint16(GearDown));
        // The counterpart with the same packet: for an aircraft without fixed gear the reported
        // lever position is passed on unchanged.
        FgMirror other{FgPropertyTable(QStringLiteral("ufo"))};
        QVERIFY(
            FgFeed(other, Marker).take(packet({{QStringLiteral("/controls/gear/gear-down"), 0}})));
        QCOMPARE(other.map().s16(GearLever), qint16(0));
    }

    void aWriteOutsideEveryWordIsNoted()
    {
        VariableMap map;
        FgWriter writer{FgPropertyTable(QStringLiteral("c172p"))};
        QStringList notes;
        // No row of the table covers this offset. The write is dropped, and the note gives the
        // offset in hexadecimal so the client's word can be looked up.
        QVERIFY(writer.translate(map, 0x3000, 4, &notes).empty());
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes.first().contains(QLatin1String("0x3000")));
    }
};

// The guiless main still provides an application object and event loop, which the timers, sockets
// and waits above need, but no display. The moc output is included after it because a Q_OBJECT
// class defined in a source file needs its generated code in the same unit, after the class.
QTEST_GUILESS_MAIN(TestFgMapping)
#include "test_fgmapping.moc"
