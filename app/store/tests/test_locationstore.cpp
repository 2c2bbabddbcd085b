// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a store, its lookups and the cache of active locations.

#include "FixtureStore.h"
#include "store/LocationCache.h"
#include "store/LocationStore.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingProgress : public ProgressDisplay
{
public:
    void setProgressRange(int maximum) override { this->maximum = maximum; }
    void setProgressValue(int value) override { values.append(value); }
    void showProgress() override { ++shown; }

    int maximum = -1;
    int shown = 0;
    QList<int> values;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestLocationStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusesWhatIsNotAStore_data();
    void refusesWhatIsNotAStore();
    void listsActiveAreasOnce();
    void separatesNamesFromFlyableNames();
    void appendsConditionsWithBoundValues();
    void bindsTextNeverSplicesIt();
    void findsIdsOfInactivePlacesButNotTheirRows();
    void readsEmptyOptionalFieldsAsEmpty();
    void listsAndReadsRunways();
    void buildsCacheOfActiveLocations();
    void growsIndexForIdsAboveHighest();

private:
    QTemporaryDir m_folder;
    LocationStore m_store;
};

void TestLocationStore::init()
{
    QVERIFY(m_folder.isValid());
    const QString path = writeFixtureStore(m_folder.path());
    QVERIFY(!path.isEmpty());
    QString error;
    QVERIFY2(m_store.open(path, &error), qPrintable(error));
}

void TestLocationStore::refusesWhatIsNotAStore_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << false << QStringLiteral("does not exist");
    QTest::newRow("not a database")
        << QByteArray(4096, 'x') << true << QStringLiteral("not a database");
    QTest::newRow("empty database")
        << QByteArray() << true << QStringLiteral("table Locations is missing");
}

void TestLocationStore::refusesWhatIsNotAStore()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QFETCH(QString, reason);
    const QString path = m_folder.filePath(QStringLiteral("Other.mdb"));
    QFile::remove(path);
    if (create) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    LocationStore store;
    QString error;
    QVERIFY(!store.open(path, &error));
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(QFile::exists(path), create);
}

void TestLocationStore::listsActiveAreasOnce()
{
    QCOMPARE(
        sorted(m_store.activeAreas()),
        (QStringList{QStringLiteral("Australia - New South Wales"), QStringLiteral("England")}));
}

void TestLocationStore::separatesNamesFromFlyableNames()
{
    const QString england = QStringLiteral("England");
    QCOMPARE(sorted(m_store.namesInArea(england)),
             (QStringList{QStringLiteral("[Daventry] VOR"), QStringLiteral("[London] Heathrow"),
                          QStringLiteral("[Oxford] Kidlington")}));
    QCOMPARE(
        sorted(m_store.flyableNamesInArea(england, {})),
        (QStringList{QStringLiteral("[London] Heathrow"), QStringLiteral("[Oxford] Kidlington")}));
}

void TestLocationStore::appendsConditionsWithBoundValues()
{
    const SqlCondition fuel{QStringLiteral("AND Locations.hasfuel = ?"), {true}};
    QCOMPARE(m_store.flyableNamesInArea(QStringLiteral("England"), fuel),
             QStringList{QStringLiteral("[London] Heathrow")});
    const SqlCondition grass{QStringLiteral("AND runwaytype = ?"), {QStringLiteral("Grass")}};
    QCOMPARE(m_store.runwaysOfLocation(2, grass), QStringList{QStringLiteral("01")});
    QVERIFY(m_store.runwaysOfLocation(1, grass).isEmpty());
    QVERIFY(m_store.flyableLocationCheck(QStringLiteral("England"),
                                         QStringLiteral("[London] Heathrow"), fuel));
    QVERIFY(!m_store.flyableLocationCheck(QStringLiteral("England"),
                                          QStringLiteral("[Oxford] Kidlington"), fuel));
    QVERIFY(!m_store.flyableLocationCheck(QStringLiteral("England"),
                                          QStringLiteral("[Daventry] VOR"), {}));
}

void TestLocationStore::bindsTextNeverSplicesIt()
{
    const QString hostile = QStringLiteral("England' OR '1'='1");
    QVERIFY(m_store.namesInArea(hostile).isEmpty());
    QVERIFY(m_store.lastError().isEmpty());
    QVERIFY(!m_store.locationByAreaAndName(QStringLiteral("England"), hostile));
    QCOMPARE(m_store.activeAreas().size(), 2);
}

void TestLocationStore::findsIdsOfInactivePlacesButNotTheirRows()
{
    const QString england = QStringLiteral("England");
    const QString filton = QStringLiteral("[Bristol] Filton");
    QCOMPARE(m_store.locationIdByAreaAndName(england, filton), std::optional<int>(4));
    QVERIFY(!m_store.locationByAreaAndName(england, filton));
    QVERIFY(!m_store.namesInArea(england).contains(filton));
    const auto row = m_store.locationById(4);
    QVERIFY(row);
    QCOMPARE(row->Name, filton);
    QVERIFY(!row->active);
}

void TestLocationStore::readsEmptyOptionalFieldsAsEmpty()
{
    const auto row = m_store.locationByAreaAndName(QStringLiteral("England"),
                                                   QStringLiteral("[Oxford] Kidlington"));
    QVERIFY(row);
    QCOMPARE(row->controltower, QString());
    QCOMPARE(row->airportvorndb, QString());
    QVERIFY(!row->hasfuel);
    QCOMPARE(row->latitude.letter, QStringLiteral("N"));
    QCOMPARE(row->latitude.minutes, 50);
}

void TestLocationStore::listsAndReadsRunways()
{
    QCOMPARE(sorted(m_store.runwaysOfLocation(1, {})),
             (QStringList{QStringLiteral("09L"), QStringLiteral("27R")}));
    const auto runway = m_store.runwayByLocationAndDesignator(2, QStringLiteral("01"));
    QVERIFY(runway);
    QCOMPARE(runway->runwaytype, QStringLiteral("Grass"));
    QCOMPARE(runway->runwayils, QString());
    QCOMPARE(runway->runwaylength, std::optional<int>(4921));
    QCOMPARE(runway->Runwaylatreal, 51.83);
    QVERIFY(!m_store.runwayByLocationAndDesignator(2, QStringLiteral("19")));
}

void TestLocationStore::buildsCacheOfActiveLocations()
{
    LocationCache cache;
    RecordingProgress progress;
    QString error;
    QVERIFY(cache.loaddata(m_store, 10, progress, &error));
    QCOMPARE(cache.activecount(), 4);
    QCOMPARE(progress.maximum, 5);
    QCOMPARE(progress.shown, 1);
    QCOMPARE(progress.values, (QList<int>{0, 1, 2, 3, 4}));

    QList<int> ids;
    for (const CachedLocation &row : cache.locationcache())
        ids.append(row.locid);
    QCOMPARE(ids, (QList<int>{1, 2, 3, 7}));
    QVERIFY(!cache.byId(4));
    QVERIFY(!cache.byId(5));
    QVERIFY(!cache.byId(10));

    const CachedLocation *sydney = cache.byId(7);
    QVERIFY(sydney);
    QCOMPARE(sydney->latitude, -(33 + 56 / 60.0 + 50 / 6000.0) / 57.3);
    QCOMPARE(sydney->longitude, (151 + 10 / 60.0 + 61 / 6000.0) / 57.3);
    QCOMPARE(cache.byId(1)->longitude, -(0 + 27 / 60.0 + 50 / 6000.0) / 57.3);
    QVERIFY(!cache.byId(3)->isairport);
}

void TestLocationStore::growsIndexForIdsAboveHighest()
{
    LocationCache cache;
    RecordingProgress progress;
    QVERIFY(cache.loaddata(m_store, 2, progress, nullptr));
    QVERIFY(cache.byId(7));
    QCOMPARE(cache.byId(7)->Name, QStringLiteral("[Sydney] Kingsford Smith"));
}

QTEST_GUILESS_MAIN(TestLocationStore)
#include "test_locationstore.moc"
