// SPDX-License-Identifier: GPL-3.0-or-later
// Positions, course and distance, the heading correction and the screen texts.

#include "nav/Coordinates.h"
#include "nav/Course.h"
#include "nav/NumberFormat.h"

#include <QTest>

#include <cmath>

namespace {

// Builds one coordinate for the route rows below. The last number is hundredths of a minute, so
// 51, 28, 50 stands for 51 degrees 28.50 minutes. A route lists the departure's latitude and
// longitude first, then the destination's.
MinuteCoordinate at(const char *letter, int degrees, int minutes = 0, int hundredths = 0)
{
    return {QString::fromLatin1(letter), degrees, minutes, hundredths};
}

} // namespace

// Registers the route type with Qt's metatype system, through which addColumn and QFETCH pass row
// values; it stands ahead of their first use.
Q_DECLARE_METATYPE(RoutePositions)

class TestCourse : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row; a slot without such a partner runs once.
    void splitsSignedDegreesByTruncation_data();
    void splitsSignedDegreesByTruncation();
    void computesCourseAndDistance_data();
    void computesCourseAndDistance();
    void coincidentEndsHaveNoCourse();
    void antipodesAndHairlineEndsStayFinite_data();
    void antipodesAndHairlineEndsStayFinite();
    void correctsForDeclination_data();
    void correctsForDeclination();
    void takesDeclinationAtDepartureWholeDegrees();
    void formatsPatterns_data();
    void formatsPatterns();
    void readsLeadingNumber_data();
    void readsLeadingNumber();
    void clearedFieldsReadAsZero();
};

// Each part is cut off, not rounded: 0.941 degrees is 56.46 minutes, giving 56 and 46, and
// 51.99999 stays at 59 minutes 99 instead of carrying into 52 degrees.
void TestCourse::splitsSignedDegreesByTruncation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("south") << -33.941 << QStringLiteral("S 33 56 46");
    QTest::newRow("north, nearly whole") << 51.99999 << QStringLiteral("N 51 59 99");
    // 0.177 degrees is 10.62 minutes on paper, but the binary fraction falls just short, so
    // truncation gives 61 hundredths.
    QTest::newRow("east, hundredths 61.999") << 151.177 << QStringLiteral("E 151 10 61");
    QTest::newRow("zero is north") << 0.0 << QStringLiteral("N 0 0 0");
}

void TestCourse::splitsSignedDegreesByTruncation()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // Rows carry no axis, so the size decides: above 90 is read as a longitude. An east or west
    // row of 90 or less would get a north or south letter.
    const bool longitude = std::fabs(value) > 90;
    const MinuteCoordinate c =
        longitude
            ? MinuteCoordinate::fromSignedDegrees(value, hemisphere::East, hemisphere::West)
            : MinuteCoordinate::fromSignedDegrees(value, hemisphere::North, hemisphere::South);
    QCOMPARE(
        QStringLiteral("%1 %2 %3 %4").arg(c.letter).arg(c.degrees).arg(c.minutes).arg(c.hundredths),
        expected);
}

void TestCourse::computesCourseAndDistance_data()
{
    QTest::addColumn<RoutePositions>("route");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("distance");
    // A course of 0 shows no digit, which leaves the unit alone behind its blank. One degree of
    // latitude counts as 60 NM, and the whole distance keeps its point.
    QTest::newRow("due north one degree")
        << RoutePositions{at("N", 0), at("W", 0), at("N", 1), at("W", 0)} << QStringLiteral(" Deg")
        << QStringLiteral("60. NM");
    QTest::newRow("due east on the equator")
        << RoutePositions{at("N", 0), at("W", 0), at("N", 0), at("E", 1)}
        << QStringLiteral("90 Deg") << QStringLiteral("60. NM");
    QTest::newRow("due west on the equator")
        << RoutePositions{at("N", 0), at("E", 1), at("N", 0), at("W", 0)}
        << QStringLiteral("270 Deg") << QStringLiteral("60. NM");
    QTest::newRow("due south") << RoutePositions{at("N", 1), at("W", 0), at("N", 0), at("W", 0)}
                               << QStringLiteral("180 Deg") << QStringLiteral("60. NM");
    // Heathrow to Kennedy, about 2999 NM on a course a little north of west.
    QTest::newRow("transatlantic") << RoutePositions{at("N", 51, 28, 50), at("W", 0, 27, 50),
                                                     at("N", 40, 38, 40), at("W", 73, 46, 70)}
                                   << QStringLiteral("288 Deg") << QStringLiteral("2989.38 NM");
}

void TestCourse::computesCourseAndDistance()
{
    QFETCH(RoutePositions, route);
    QFETCH(QString, heading);
    QFETCH(QString, distance);
    const TrueCourse course = computeTrueCourse(route);
    QVERIFY(!course.coincident);
    // Declination 0 leaves the true course unchanged, so the rows test the course and its text
    // without a magnetic correction.
    const courseresult texts = formatCourse(magneticHeading(course.course, 0.0), course.distance);
    QCOMPARE(texts.headingText, heading);
    QCOMPARE(texts.distanceText, distance);
}

// Equal ends have no direction, so the flag has to be tested before the course is used;
// spotOnCourse supplies the fixed texts for this case.
void TestCourse::coincidentEndsHaveNoCourse()
{
    const RoutePositions route{at("N", 51, 28, 50), at("W", 0, 27, 50), at("N", 51, 28, 50),
                               at("W", 0, 27, 50)};
    QVERIFY(computeTrueCourse(route).coincident);
    QCOMPARE(spotOnCourse().headingText, QStringLiteral("00"));
    QCOMPARE(spotOnCourse().distanceText, QStringLiteral("Spot on"));
}

// These ends strain spherical trigonometry: no single great circle joins antipodes, longitude
// loses its meaning at a pole, and ends 0.01 minutes apart bring the cosine of their distance
// within rounding of 1.
void TestCourse::antipodesAndHairlineEndsStayFinite_data()
{
    QTest::addColumn<RoutePositions>("route");
    QTest::newRow("antipodes") << RoutePositions{at("N", 0), at("W", 0), at("N", 0), at("E", 180)};
    QTest::newRow("pole to pole") << RoutePositions{at("N", 90), at("W", 0), at("S", 90),
                                                    at("W", 0)};
    QTest::newRow("from the pole")
        << RoutePositions{at("N", 90), at("W", 0), at("N", 10), at("E", 20)};
    QTest::newRow("hairline") << RoutePositions{at("N", 10, 0, 0), at("W", 0, 0, 0),
                                                at("N", 10, 0, 0), at("W", 0, 0, 1)};
}

void TestCourse::antipodesAndHairlineEndsStayFinite()
{
    QFETCH(RoutePositions, route);
    const TrueCourse course = computeTrueCourse(route);
    QVERIFY(std::isfinite(course.course));
    QVERIFY(std::isfinite(course.distance));
    // Only bounds are checked, since antipodes have no single right course; the upper one allows a
    // tenth of a degree past 360.
    QVERIFY(course.course >= 0 && course.course <= 360.1);
    const courseresult texts = formatCourse(course.course, course.distance);
    QVERIFY(!texts.headingText.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    QVERIFY(!texts.distanceText.contains(QLatin1String("nan"), Qt::CaseInsensitive));
}

// The heading is the true course minus the declination, with west negative: 355 + 10 = 365 wraps
// to 5, and 5 - 10 = -5 wraps to 355.
void TestCourse::correctsForDeclination_data()
{
    QTest::addColumn<double>("trueCourse");
    QTest::addColumn<double>("declination");
    QTest::addColumn<double>("heading");
    QTest::newRow("west wraps past 360") << 355.0 << -10.0 << 5.0;
    QTest::newRow("east wraps below 0") << 5.0 << 10.0 << 355.0;
    QTest::newRow("zero counts as east") << 123.0 << 0.0 << 123.0;
    QTest::newRow("west, no wrap") << 100.0 << -3.5 << 103.5;
}

void TestCourse::correctsForDeclination()
{
    QFETCH(double, trueCourse);
    QFETCH(double, declination);
    QFETCH(double, heading);
    QCOMPARE(magneticHeading(trueCourse, declination), heading);
}

// The destination at 0, 0 would show up if the wrong end were read. Minutes are dropped toward
// zero, so 33 degrees 56.50 south gives -33, neither -33.94 nor -34.
void TestCourse::takesDeclinationAtDepartureWholeDegrees()
{
    const RoutePositions route{at("S", 33, 56, 50), at("W", 118, 24, 10), at("N", 0), at("W", 0)};
    const DeclinationPosition p = declinationPosition(route);
    QCOMPARE(p.latitude, -33.0);
    QCOMPARE(p.longitude, -118.0);
}

// At two decimals 123.456 is scaled to 12345.6, and adding 0.5 and flooring gives 12346, hence
// 123.46. At none, 89.5 goes up to 90 while 0.4 falls to 0, whose only digit is then removed.
void TestCourse::formatsPatterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("showPoint");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two decimals rounded") << 123.456 << 2 << true << QStringLiteral("123.46");
    QTest::newRow("one decimal") << 12.5 << 2 << true << QStringLiteral("12.5");
    QTest::newRow("whole keeps point") << 12.0 << 2 << true << QStringLiteral("12.");
    QTest::newRow("no leading zero") << 0.5 << 2 << true << QStringLiteral(".5");
    QTest::newRow("heading rounds half up") << 89.5 << 0 << false << QStringLiteral("90");
    QTest::newRow("heading below half is empty") << 0.4 << 0 << false << QString();
    QTest::newRow("heading 360") << 359.9 << 0 << false << QStringLiteral("360");
}

void TestCourse::formatsPatterns()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, showPoint);
    QFETCH(QString, expected);
    QCOMPARE(formatPattern(value, decimals, showPoint), expected);
}

// The texts have the shape the route tests expect on screen: 12. converts with its bare point, and
// the unit alone, as shown for due north, reads 0.
void TestCourse::readsLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("heading") << QStringLiteral("123 Deg") << 123.0;
    QTest::newRow("whole distance") << QStringLiteral("12. NM") << 12.0;
    QTest::newRow("fraction") << QStringLiteral(".5 NM") << 0.5;
    QTest::newRow("spot on") << QStringLiteral("Spot on") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("bare unit") << QStringLiteral(" Deg") << 0.0;
}

void TestCourse::readsLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(leadingNumber(text), expected);
}

void TestCourse::clearedFieldsReadAsZero()
{
    const MinuteCoordinate c = MinuteCoordinate::fromTexts(
        QStringLiteral("N"), QStringLiteral("000"), QStringLiteral("00"), QStringLiteral("00"));
    QCOMPARE(c.unsignedDegrees(), 0.0);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCourse)
#include "test_course.moc"
