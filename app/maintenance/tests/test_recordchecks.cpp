// SPDX-License-Identifier: GPL-3.0-or-later
// What Update refuses before saving: every field the store's own checks would
// find out of range, named with its range, and the frequencies in stored form.

#include "maintenance/RecordChecks.h"
#include "store/StoreLimits.h"

#include <QTest>

#include <functional>

namespace {

// Takes a record that passes the checks, changes it in one way and compares the fault reported
// with the one expected, so a failing row points at the rule it names. The two record tests run
// their change functions on a fresh record per row, and no message at all stands for a pass. The
// frequency test instead feeds typed text to storedFrequency and compares the completed text, or
// the word refused where there is no result.
locationrecord soundPlace()
{
    locationrecord row;
    row.locid = 11;
    row.area = QStringLiteral("England");
    row.Name = QStringLiteral("[Kent] Heathfield");
    row.latitude = {QStringLiteral("N"), 51, 0, 0};
    row.longitude = {QStringLiteral("E"), 0, 15, 0};
    row.elevation = 300;
    row.controltower = QStringLiteral("118.500");
    return row;
}

// The heading of 92 agrees with runway 09L and the ILS has its two decimals, so a row's change is
// the one thing that can make the check object.
runwayrecord soundRunway()
{
    runwayrecord row;
    row.LocID = 8;
    row.runway = QStringLiteral("09L");
    row.runwaylength = 5200;
    row.runwaytype = QStringLiteral("Asphalt");
    row.runwayheading = 92;
    row.runwayils = QStringLiteral("110.30");
    return row;
}

} // namespace

using PlaceChange = std::function<void(locationrecord &)>;
using RunwayChange = std::function<void(runwayrecord &)>;
// addColumn and QFETCH carry the changes through Qt's meta-type system, which has to know these
// function types by name.
Q_DECLARE_METATYPE(PlaceChange)
Q_DECLARE_METATYPE(RunwayChange)

class TestRecordChecks : public QObject
{
    Q_OBJECT

private slots:
    void namesTheFirstFieldOfAPlaceOutOfRange_data();
    void namesTheFirstFieldOfAPlaceOutOfRange();
    void namesTheFirstFieldOfARunwayOutOfRange_data();
    void namesTheFirstFieldOfARunwayOutOfRange();
    void storesFrequenciesInTheirFullForm_data();
    void storesFrequenciesInTheirFullForm();
};

void TestRecordChecks::namesTheFirstFieldOfAPlaceOutOfRange_data()
{
    QTest::addColumn<PlaceChange>("change");
    QTest::addColumn<QString>("fault"); // empty: the place passes
    // Taking the change as a PlaceChange turns each lambda into the exact type of the first
    // column, and fromLatin1 does the same for the second. QTest stops on a value whose type
    // differs from its column's.
    const auto row = [](const char *name, PlaceChange change, const char *fault) {
        QTest::newRow(name) << change << QString::fromLatin1(fault);
    };
    row(
        "sound", [](locationrecord &) {}, "");
    // fill with a size also resizes, so the seven letters of England become MaxAreaLength letters.
    // The limit itself still passes; the next row is one letter over.
    row(
        "area at its longest", [](locationrecord &r) { r.area.fill(u'a', MaxAreaLength); }, "");
    row(
        "area too long", [](locationrecord &r) { r.area.fill(u'a', MaxAreaLength + 1); },
        "The area must be at most 50 characters long.");
    row(
        "name too long",
        [](locationrecord &r) {
            // The x part alone is just at the limit, so it is the county prefix that takes the
            // name over: 7 + 100 = 107 characters. The prefix therefore counts towards the length.
            r.Name = QStringLiteral("[Kent] ") + QString(MaxNameLength, u'x');
        },
        "The name must be at most 100 characters long.");
    row(
        "latitude letter", [](locationrecord &r) { r.latitude.letter = QStringLiteral("E"); },
        "The latitude letter must be N or S.");
    // One above the range. The message names the degrees, not the latitude as a whole, which has
    // its own fault further down.
    row(
        "latitude degrees", [](locationrecord &r) { r.latitude.degrees = 91; },
        "The latitude degrees must be a whole number from 0 to 90.");
    row(
        "latitude minutes", [](locationrecord &r) { r.latitude.minutes = 60; },
        "The latitude minutes must be a whole number from 0 to 59.");
    // Minutes and seconds are 0 in the sound place, so this is the pole itself and passes.
    row(
        "ninety degrees exactly", [](locationrecord &r) { r.latitude.degrees = 90; }, "");
    row(
        "beyond ninety degrees",
        [](locationrecord &r) {
            // Both fields are within their own ranges here. The position is beyond the pole by
            // their sum alone, so the fault names the whole latitude.
            r.latitude.degrees = 90;
            r.latitude.hundredths = 1;
        },
        "The latitude must be at most 90 degrees.");
    row(
        "longitude letter", [](locationrecord &r) { r.longitude.letter = QStringLiteral("X"); },
        "The longitude letter must be E or W.");
    row(
        "longitude degrees", [](locationrecord &r) { r.longitude.degrees = 999; },
        "The longitude degrees must be a whole number from 0 to 180.");
    row(
        "beyond 180 degrees",
        [](locationrecord &r) {
            // 180 degrees and 1 minute are each allowed, but not together.
            r.longitude.degrees = 180;
            r.longitude.minutes = 1;
        },
        "The longitude must be at most 180 degrees.");
    row(
        "elevation", [](locationrecord &r) { r.elevation = 99999; },
        "The elevation must be a whole number from -2000 to 60000 feet.");
    // A place may have no elevation, which differs from an elevation of 0.
    row(
        "no elevation", [](locationrecord &r) { r.elevation.reset(); }, "");
    row(
        "tower frequency without its point",
        [](locationrecord &r) { r.controltower = QStringLiteral("11850"); },
        "The control tower frequency must be three digits, a point and up to 3 more (such as "
        "118.500).");
    row(
        "no tower", [](locationrecord &r) { r.controltower.clear(); }, "");
}

void TestRecordChecks::namesTheFirstFieldOfAPlaceOutOfRange()
{
    QFETCH(PlaceChange, change);
    QFETCH(QString, fault);
    // Built anew for each row, so that no change carries over to the next.
    locationrecord place = soundPlace();
    change(place);
    // No fault comes back as an empty optional. value_or turns it into a null QString, which
    // compares equal to the empty text in the table.
    QCOMPARE(locationFault(place).value_or(QString()), fault);
}

void TestRecordChecks::namesTheFirstFieldOfARunwayOutOfRange_data()
{
    QTest::addColumn<RunwayChange>("change");
    QTest::addColumn<QString>("fault");
    const auto row = [](const char *name, RunwayChange change, const char *fault) {
        QTest::newRow(name) << change << QString::fromLatin1(fault);
    };
    row(
        "sound", [](runwayrecord &) {}, "");
    // 0 and 360 are the same direction, and both ends of the range are accepted.
    row(
        "heading 0", [](runwayrecord &r) { r.runwayheading = 0; }, "");
    row(
        "heading 360", [](runwayrecord &r) { r.runwayheading = 360; }, "");
    row(
        "heading 999", [](runwayrecord &r) { r.runwayheading = 999; },
        "The runway heading must be a whole number from 0 to 360 degrees.");
    row(
        "length", [](runwayrecord &r) { r.runwaylength = 1000000; },
        "The runway length must be a whole number from 0 to 999999.");
    row(
        "ILS with two digits before the point",
        [](runwayrecord &r) { r.runwayils = QStringLiteral("99.50"); },
        "The runway ILS frequency must be three digits, a point and up to 2 more (such as "
        "110.30).");
    // Fewer decimals than the stored form has are no fault; storedFrequency completes 110.3 to
    // 110.30.
    row(
        "ILS short of its decimals", [](runwayrecord &r) { r.runwayils = QStringLiteral("110.3"); },
        "");
    row(
        "no ILS", [](runwayrecord &r) { r.runwayils.clear(); }, "");
}

void TestRecordChecks::namesTheFirstFieldOfARunwayOutOfRange()
{
    QFETCH(RunwayChange, change);
    QFETCH(QString, fault);
    runwayrecord runway = soundRunway();
    change(runway);
    QCOMPARE(runwayFault(runway).value_or(QString()), fault);
}

void TestRecordChecks::storesFrequenciesInTheirFullForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("decimals");
    // No stored frequency can read "refused", so the word is free to stand for a missing result.
    QTest::addColumn<QString>("stored"); // "refused" when the form is wrong
    QTest::newRow("ILS one decimal") << "110.3" << IlsDecimals << "110.30";
    QTest::newRow("ILS complete") << "109.50" << IlsDecimals << "109.50";
    // The missing decimals are filled with zeros, whether or not the point was typed.
    QTest::newRow("ILS point only") << "110." << IlsDecimals << "110.00";
    QTest::newRow("ILS no point") << "110" << IlsDecimals << "110.00";
    // A decimal too many is refused, not rounded or cut to 110.30.
    QTest::newRow("ILS three decimals") << "110.305" << IlsDecimals << "refused";
    QTest::newRow("ILS two digits") << "99.5" << IlsDecimals << "refused";
    QTest::newRow("tower one decimal") << "118.5" << TowerDecimals << "118.500";
    QTest::newRow("tower letters") << "1a8.5" << TowerDecimals << "refused";
    // Empty text gives an empty result, not a missing one: a missing result would show here as
    // refused.
    QTest::newRow("empty stays empty") << "" << TowerDecimals << "";
}

void TestRecordChecks::storesFrequenciesInTheirFullForm()
{
    QFETCH(QString, typed);
    QFETCH(int, decimals);
    QFETCH(QString, stored);
    QCOMPARE(storedFrequency(typed, decimals).value_or(QStringLiteral("refused")), stored);
}

QTEST_APPLESS_MAIN(TestRecordChecks)
#include "test_recordchecks.moc"
