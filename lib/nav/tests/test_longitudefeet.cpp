// SPDX-License-Identifier: GPL-3.0-or-later
// The table of longitude lengths and its interpolated lookup.

#include "nav/LongitudeFeet.h"

#include <QTest>

// Fills one table and checks it both directly and through the interpolating lookup. The table is
// indexed by whole latitude and holds the feet in one degree of longitude, so its values fall from
// about 364809 at the equator to 0 at the pole. After the initial fill the slots only read it, so
// their order does not matter.
class TestLongitudeFeet : public QObject
{
    Q_OBJECT

private:
    LongitudeFeetTable m_table{};

private slots:
    // Qt Test calls initTestCase once, before the other slots.
    void initTestCase() { filllongitudefeet(m_table); }

    void tellingRows_data()
    {
        QTest::addColumn<int>("latitude");
        QTest::addColumn<double>("feet");
        QTest::newRow("0") << 0 << 364809.096305463;
        QTest::newRow("1") << 1 << 364753.532702888;
        QTest::newRow("30") << 30 << 315932.942420856;
        QTest::newRow("45") << 45 << 257957.348756058;
        QTest::newRow("60") << 60 << 182402.811782078;
        QTest::newRow("89") << 89 << 6366.715839176;
        QTest::newRow("90") << 90 << 0.0;
    }

    void tellingRows()
    {
        QFETCH(int, latitude);
        QFETCH(double, feet);
        QVERIFY2(qAbs(m_table[latitude] - feet) <= 0.00002,
                 qPrintable(QString::number(m_table[latitude], 'f', 9)));
    }

    void lookupInterpolates_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("feet");
        QTest::newRow("whole degree") << 45.0 << 257957.348756058;
        QTest::newRow("south reads the same") << -45.0 << 257957.348756058;
        // Halfway between the entries for 89 and 90: 6366.72 - 0.5 * 6366.72 is about 3183.36, as
        // the entry for 90 is 0.
        QTest::newRow("89.5") << 89.5 << 6366.715839176 - 0.5 * 6366.715839176;
        QTest::newRow("exactly 90") << 90.0 << 0.0;
        QTest::newRow("beyond 90") << 93.0 << 0.0;
        QTest::newRow("-90") << -90.0 << 0.0;
    }

    void lookupInterpolates()
    {
        QFETCH(double, latitude);
        QFETCH(double, feet);
        // The limit is absolute because some rows expect 0, where a relative comparison has no
        // room.
        QVERIFY(qAbs(longitudeFeetAt(m_table, latitude) - feet) <= 0.00002);
    }

    void lookupBetweenDegrees()
    {
        const double quarter = m_table[30] - 0.25 * (m_table[30] - m_table[31]);
        QCOMPARE(longitudeFeetAt(m_table, 30.25), quarter);
    }
};

QTEST_GUILESS_MAIN(TestLongitudeFeet)
#include "test_longitudefeet.moc"
