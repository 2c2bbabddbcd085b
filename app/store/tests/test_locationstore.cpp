// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a store, its lookups and the cache of active locations.

#include "FixtureStore.h"
#include "store/LocationCache.h"
#include "store/LocationStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Works on a copy and gives it back in order, for lookups whose result is compared as a set: the
// tests that use it don't fix the order in which the store returns its rows.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Qt Test runs init() before each test function, and again before each row of a _data function, so
// a test may damage the store freely. Each _data function feeds the test of the same name without
// the suffix. The folder is declared before the store, so the store is destroyed first and the
// folder removed after it.
class TestLocationStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusesWhatIsNotAStore_data();
    void refusesWhatIsNotAStore();
    void cacheListsActiveAreasOnce();
    void separatesNamesFromFlyableNames();
    void appendsConditionsWithBoundValues();
    void bindsTextNeverSplicesIt();
    void findsIdsOfInactivePlacesButNotTheirRows();
    void readsEmptyOptionalFieldsAsEmpty();
    void listsAndReadsRunways();
    void buildsCacheOfActiveLocations();
    void growsIndexForIdsAboveHighest();
    void refusesUnusableHighestLocId_data();
    void refusesUnusableHighestLocId();
    void indexesHugeSparseIdsByTheRows();
    void leavesDamagedRowsOut_data();
    void leavesDamagedRowsOut();
    void loadCountsDamagedRowsAsTheStoreDoes_data();
    void loadCountsDamagedRowsAsTheStoreDoes();
    void keepsTheLongestTextsThatCanBeShown();
    void shippedStoreHasNoDamagedRows();
    void rereadsChangedPlacesAsAFullLoadWould_data();
    void rereadsChangedPlacesAsAFullLoadWould();

private:
    QTemporaryDir m_folder;
    LocationStore m_store;
};

// Writes the fixture to the same path each time and opens it again on the one shared store object.
// The tests count on this fresh start: leavesDamagedRowsOut, for one, expects no damaged rows
// before its own update, although the data row before it left one. A failed check here skips the
// test that was to follow.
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
    // The text is looked for without regard to case, so the test depends on the words of the
    // reason but not on its capitals.
    QTest::newRow("not a database")
        << QByteArray(4096, 'x') << true << QStringLiteral("not a database");
    // SQLite takes a file of zero bytes for a valid database without tables, so this refusal has
    // to come from looking for the tables, not from opening the file.
    QTest::newRow("empty database")
        << QByteArray() << true << QStringLiteral("table Locations is missing");
}

void TestLocationStore::refusesWhatIsNotAStore()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QFETCH(QString, reason);
    const QString path = m_folder.filePath(QStringLiteral("Other.mdb"));
    // The rows share the folder, and a file left by another run of this test would spoil the row
    // that needs the path to be missing.
    QFile::remove(path);
    if (create) {
        // The file object ends with this block, which flushes and closes it before the store opens
        // the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    LocationStore store;
    QString error;
    QVERIFY(!store.open(path, &error));
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    // By default SQLite creates a missing file when it opens one. A refused path must stay as it
    // was: still missing for the first row, still there for the others.
    QCOMPARE(QFile::exists(path), create);
}

// England has three active places (1, 2 and 3) but may appear only once, and its inactive place 4
// adds nothing.
void TestLocationStore::cacheListsActiveAreasOnce()
{
    LocationCache cache;
    RecordingProgress progress;
    QVERIFY(cache.loaddata(m_store, progress, nullptr));
    // In the order of each area's first place by id.
    QCOMPARE(cache.areas(), (QStringList{QStringLiteral("England"),
                                         QStringLiteral("Australia - New South Wales")}));
}

// The Daventry VOR is listed by name but is not flyable. It is no airport and has no runway rows
// either, so this test doesn't tell which of the two leaves it out.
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

// A condition is a piece of SQL that starts with AND and holds a question mark for each value,
// with the values beside it in the same order. It goes onto the end of the lookup's own
// conditions, so it can only narrow the result. An empty condition, as in the last check, adds
// nothing.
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

// Put between quotes in the SQL, this text would make the condition area = 'England' OR '1'='1',
// which is true for every row. Bound as a value, it is just the name of an area that doesn't
// exist. The empty lastError() shows that the list is empty for want of a match and not because
// the query failed, and the last check that a proper name is still found.
void TestLocationStore::bindsTextNeverSplicesIt()
{
    const QString hostile = QStringLiteral("England' OR '1'='1");
    QVERIFY(m_store.namesInArea(hostile).isEmpty());
    QVERIFY(m_store.lastError().isEmpty());
    QVERIFY(!m_store.locationByAreaAndName(QStringLiteral("England"), hostile));
    QVERIFY(m_store.locationByAreaAndName(QStringLiteral("England"),
                                          QStringLiteral("[London] Heathrow")));
}

// Three lookups treat an inactive place differently. Its id is found by area and name, its row is
// not found that way, and its row is found by id with active false. Code that reads a row by id
// must therefore look at active itself.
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
    // A null QString equals an empty one, so these checks hold whether the field is NULL or an
    // empty text in the store.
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
    // The length is optional, so a runway without one can be told from a runway of length 0.
    QCOMPARE(runway->runwaylength, std::optional<int>(4921));
    QCOMPARE(runway->Runwaylatreal, 51.83);
    QVERIFY(!m_store.runwayByLocationAndDesignator(2, QStringLiteral("19")));
    // The map weighs places by their runways; a place without any is left out.
    const auto counts = m_store.runwayCountsByLocation();
    QVERIFY(counts);
    // Place 4 is inactive and still counted, so an id in this map says nothing about whether the
    // place is active. Place 3 has no entry at all rather than a count of 0, so a reader must
    // allow for a missing id.
    QCOMPARE(*counts, (std::unordered_map<int, int>{{1, 2}, {2, 1}, {4, 1}, {7, 1}}));
}

// Of the five rows in the fixture four are active. The inactive one moves the progress bar but
// gets no entry in the cache.
void TestLocationStore::buildsCacheOfActiveLocations()
{
    LocationCache cache;
    RecordingProgress progress;
    QString error;
    QVERIFY(cache.loaddata(m_store, progress, &error));
    QCOMPARE(cache.activecount(), 4);
    // The bar follows the five rows read and ends at the four active ones.
    QCOMPARE(progress.maximum, 5);
    QCOMPARE(progress.shown, 1);
    QCOMPARE(progress.values, (QList<int>{0, 1, 2, 3, 4, 5, 4}));

    QList<int> ids;
    for (const CachedLocation &row : cache.locationcache())
        ids.append(row.locid);
    QCOMPARE(ids, (QList<int>{1, 2, 3, 7}));
    // Three ids without an entry all give null: 4 is an inactive place, 5 is a gap between used
    // ids, and 10 is the highest id itself, which no place has.
    QVERIFY(!cache.locrow(4));
    QVERIFY(!cache.locrow(5));
    QVERIFY(!cache.locrow(10));

    const CachedLocation *sydney = cache.locrow(7);
    QVERIFY(sydney);
    // Degrees, minutes and hundredths of a minute become one angle in radians, negative for south:
    // 33 + 56/60 + 50/6000 is 33.94167 degrees, and divided by 57.3 gives about -0.59235. The
    // divisor must be this rounded 57.3, as QCOMPARE's tolerance for doubles is far too small to
    // let 180/pi pass.
    QCOMPARE(sydney->latitude, -(33 + 56 / 60.0 + 50 / 6000.0) / 57.3);
    QCOMPARE(sydney->longitude, (151 + 10 / 60.0 + 61 / 6000.0) / 57.3);
    // Heathrow lies at 0 degrees west, so the minus sign can't come from the degrees field. It has
    // to be put on the whole sum according to the letter: -(0.45 + 0.00833) / 57.3 is about
    // -0.0080.
    QCOMPARE(cache.locrow(1)->longitude, -(0 + 27 / 60.0 + 50 / 6000.0) / 57.3);
    QVERIFY(!cache.locrow(3)->isairport);
}

void TestLocationStore::growsIndexForIdsAboveHighest()
{
    LocationCache cache;
    RecordingProgress progress;
    QVERIFY(cache.loaddata(m_store, progress, nullptr));
    QVERIFY(cache.locrow(7));
    QCOMPARE(cache.locrow(7)->Name, QStringLiteral("[Sydney] Kingsford Smith"));
}

// Each reason but the first is the refused value in quotes, so the message must show what the
// store really holds.
void TestLocationStore::refusesUnusableHighestLocId_data()
{
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no row") << QStringLiteral("DELETE FROM Locnumber") << QStringLiteral("no row");
    QTest::newRow("text") << QStringLiteral("UPDATE Locnumber SET Highestlocid = 'ten'")
                          << QStringLiteral("\"ten\"");
    QTest::newRow("fraction") << QStringLiteral("UPDATE Locnumber SET Highestlocid = 3.5")
                              << QStringLiteral("\"3.5\"");
    QTest::newRow("negative") << QStringLiteral("UPDATE Locnumber SET Highestlocid = -1")
                              << QStringLiteral("\"-1\"");
    // 2147483647 is the largest 32-bit int, so no higher id could follow it. One less is still
    // accepted, as indexesHugeSparseIdsByTheRows checks.
    QTest::newRow("no room above")
        << QStringLiteral("UPDATE Locnumber SET Highestlocid = 2147483647")
        << QStringLiteral("\"2147483647\"");
}

void TestLocationStore::refusesUnusableHighestLocId()
{
    QFETCH(QString, update);
    QFETCH(QString, reason);
    // The fixture's Locnumber is NOT NULL: remake it without the constraint so
    // that text and other damage can be stored.
    QVERIFY(execute(m_store.database(), QStringLiteral("DROP TABLE Locnumber")));
    // A column without a declared type keeps each value as it was given, so 'ten' stays a text and
    // 3.5 a fraction.
    QVERIFY(execute(m_store.database(), QStringLiteral("CREATE TABLE Locnumber (Highestlocid)")));
    QVERIFY(execute(m_store.database(), QStringLiteral("INSERT INTO Locnumber VALUES (10)")));
    // Shows that the remade table is usable, so that the refusal below can only come from the
    // update.
    QCOMPARE(m_store.highestLocId(), std::optional<int>(10));
    QVERIFY(execute(m_store.database(), update));
    QVERIFY(!m_store.highestLocId());
    QVERIFY2(m_store.lastError().contains(reason), qPrintable(m_store.lastError()));
    QVERIFY(m_store.lastError().contains(QStringLiteral("Locnumber")));
}

// Four active places with one id near the top of the int range must load with memory in keeping
// with the rows, not with the largest id. Lookups must still be exact: the moved place is found
// under its new id only.
void TestLocationStore::indexesHugeSparseIdsByTheRows()
{
    // Ids near the top of the range once made the index reserve gigabytes.
    QVERIFY(execute(m_store.database(),
                    QStringLiteral("UPDATE Locations SET locid = 2147483000 WHERE locid = 7")));
    QVERIFY(execute(m_store.database(),
                    QStringLiteral("UPDATE Locnumber SET Highestlocid = 2147483646")));
    QCOMPARE(m_store.highestLocId(), std::optional<int>(2147483646));
    LocationCache cache;
    RecordingProgress progress;
    QVERIFY(cache.loaddata(m_store, progress, nullptr));
    QCOMPARE(cache.activecount(), 4);
    QVERIFY(cache.locrow(2147483000));
    QCOMPARE(cache.locrow(2147483000)->Name, QStringLiteral("[Sydney] Kingsford Smith"));
    QVERIFY(!cache.locrow(7));
    // Ids at and beyond the ends of the range must give null: the highest id, which has no place,
    // then 0 and a negative one. An index reached by plain offset would need a bounds check for
    // these.
    QVERIFY(!cache.locrow(2147483646));
    QVERIFY(!cache.locrow(0));
    QVERIFY(!cache.locrow(-1));
}

// Each data row breaks one rule, so a rule that is lost shows up under its own name. The location
// column tells the test whether the damage is in the place or in its runway, and so which lookups
// must leave something out. loadCountsDamagedRowsAsTheStoreDoes runs on the same rows.
void TestLocationStore::leavesDamagedRowsOut_data()
{
    // Each row damages London Heathrow (id 1) or its runway 27R in one field.
    QTest::addColumn<QString>("update");
    QTest::addColumn<bool>("location");
    const auto place = [](const char *name, const char *set) {
        QTest::newRow(name)
            << QStringLiteral("UPDATE Locations SET %1 WHERE locid = 1").arg(QLatin1String(set))
            << true;
    };
    // Only 27R is damaged. Runway 09L stays sound, so the test can check that one bad runway takes
    // neither its neighbour nor the airport with it.
    const auto runway = [](const char *name, const char *set) {
        QTest::newRow(name) << QStringLiteral(
                                   "UPDATE Runways SET %1 WHERE LocID = 1 AND runway = '27R'")
                                   .arg(QLatin1String(set))
                            << false;
    };
    place("huge latitude", "latdegrees = 1e308");
    place("hemisphere Q", "latreagon = 'Q'");
    // In SQL a comparison with NULL is neither true nor false, so a check that only compares the
    // letter with the permitted ones could let this row through.
    place("no hemisphere", "longreagon = NULL");
    // SQLite stores a text that is no number even in a number column, so the declared type of a
    // column doesn't keep such a value out.
    place("text degrees", "longdegrees = 'west'");
    place("fractional minutes", "latminutes = 12.5");
    place("sixty minutes", "latminutes = 60");
    // Both numbers are within their own ranges, 90 degrees and 1 minute. Only together do they
    // pass the pole, so the fields can't be judged one by one.
    place("beyond the pole", "latdegrees = 90, latminutes = 1");
    place("beyond the date line", "longdegrees = 181");
    // This field holds hundredths of a minute, so 99 is the last sound value; 100 would be a whole
    // minute.
    place("hundredths above 99", "longseconds = 100");
    place("elevation in space", "elevation = 999999999");
    // Texts one longer than the longest a list can show: 2 hex digits per byte.
    place("area too long to show", "area = substr(hex(zeroblob(26)), 1, 51)");
    place("name too long to show", "Name = substr(hex(zeroblob(51)), 1, 101)");
    runway("negative length", "runwaylength = -5000");
    runway("huge heading", "runwayheading = 99999999999");
    runway("text heading", "runwayheading = 'north'");
    runway("huge spot", "Runwaylatreal = 1e308");
    runway("text spot", "Runwayviewlong = 'here'");
    runway("hemisphere X", "longreagon = 'X'");
}

// Checks that the count, the message and each lookup agree about one damaged row. The counts are
// first seen to be 0, which also proves every row of the fixture sound, the inactive place
// included.
void TestLocationStore::leavesDamagedRowsOut()
{
    QFETCH(QString, update);
    QFETCH(bool, location);
    const QSqlDatabase db = m_store.database();
    QCOMPARE(m_store.damagedRows()->locations, 0);
    QCOMPARE(m_store.damagedRows()->runways, 0);
    QVERIFY(execute(db, update));

    const auto damaged = m_store.damagedRows();
    QVERIFY(damaged);
    QCOMPARE(damaged->locations, location ? 1 : 0);
    QCOMPARE(damaged->runways, location ? 0 : 1);
    const QString path = db.databaseName();
    const QString message = damagedRowsMessage(*damaged, path);
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    // The space after the word matters: it makes sure that a count of one is worded in the
    // singular, since "1 locations" would not match.
    QVERIFY(
        message.contains(location ? QStringLiteral("1 location ") : QStringLiteral("1 runway ")));

    // London Heathrow's area and name as the update left them.
    QSqlQuery row(db);
    // Plain SQL still reads the damaged row, which the store's own lookups would hold back.
    QVERIFY(row.exec(QStringLiteral("SELECT area, Name FROM Locations WHERE locid = 1")));
    QVERIFY(row.next());
    const QString england = row.value(0).toString();
    const QString heathrow = row.value(1).toString();
    // The store's lookups and the cache's load must both leave the place out, and the active count
    // falls from 4 to 3.
    if (location) {
        QVERIFY(!m_store.namesInArea(england).contains(heathrow));
        QVERIFY(!m_store.flyableNamesInArea(england, {}).contains(heathrow));
        QVERIFY(!m_store.locationByAreaAndName(england, heathrow));
        QVERIFY(!m_store.locationById(1));
        QVERIFY(!m_store.flyableLocationCheck(england, heathrow, {}));
        LocationCache cache;
        RecordingProgress progress;
        QVERIFY(cache.loaddata(m_store, progress, nullptr));
        QVERIFY(!cache.locrow(1));
        QCOMPARE(cache.activecount(), 3);
        // Its id is still known, so no other place can take its name.
        QCOMPARE(m_store.locationIdByAreaAndName(england, heathrow), std::optional<int>(1));
    } else {
        QCOMPARE(m_store.runwaysOfLocation(1, {}), QStringList{QStringLiteral("09L")});
        // The count falls from 2 to 1. If the place had dropped out of the map, at() would throw.
        QCOMPARE(m_store.runwayCountsByLocation()->at(1), 1);
        QVERIFY(!m_store.runwayByLocationAndDesignator(1, QStringLiteral("27R")));
        QVERIFY(m_store.runwayByLocationAndDesignator(1, QStringLiteral("09L")));
        // The other runway keeps the airport in the flyable lists.
        QVERIFY(m_store.flyableNamesInArea(england, {}).contains(heathrow));
    }
    // Leaving out damaged rows is not an error. This also shows that the empty results above came
    // from queries that ran.
    QVERIFY(m_store.lastError().isEmpty());
}

void TestLocationStore::loadCountsDamagedRowsAsTheStoreDoes_data()
{
    leavesDamagedRowsOut_data();
}

// The start-up message takes its counts from the cache's load, which judges
// most rows itself and leaves the rest (text in a number field) to SQLite.
void TestLocationStore::loadCountsDamagedRowsAsTheStoreDoes()
{
    QFETCH(QString, update);
    QFETCH(bool, location);
    // An inactive place and a runway of no place are damaged too: every row counts.
    for (const char *sql : {"UPDATE Locations SET latminutes = 61 WHERE locid = 4",
                            "INSERT INTO Runways (LocID, runway, runwaylength)"
                            " VALUES (99, '18', -1)"})
        QVERIFY(execute(m_store.database(), QLatin1String(sql)));
    QVERIFY(execute(m_store.database(), update));
    const auto damaged = m_store.damagedRows();
    QVERIFY(damaged);
    // The two rows damaged above give one place and one runway. The update adds one to either
    // side: a damaged place makes 2 and 1, a damaged runway 1 and 2.
    QCOMPARE(damaged->locations, location ? 2 : 1);
    QCOMPARE(damaged->runways, location ? 1 : 2);

    LocationCache cache;
    RecordingProgress progress;
    QVERIFY(cache.loaddata(m_store, progress, nullptr));
    QCOMPARE(cache.damagedRows().locations, damaged->locations);
    QCOMPARE(cache.damagedRows().runways, damaged->runways);
    // The damaged place 4 is inactive and was never part of the count of 4, so only damage to
    // Heathrow lowers it, to 3.
    QCOMPARE(cache.activecount(), location ? 3 : 4);
}

// The longest texts a list can show are sound.
void TestLocationStore::keepsTheLongestTextsThatCanBeShown()
{
    QVERIFY(execute(m_store.database(),
                    QStringLiteral("UPDATE Locations SET area = substr(hex(zeroblob(25)), 1, 50), "
                                   "Name = substr(hex(zeroblob(50)), 1, 100) WHERE locid = 1")));
    QCOMPARE(m_store.damagedRows()->locations, 0);
    QVERIFY(m_store.locationById(1));
}

// Opens the real data file instead of the fixture. A row check made stricter than the shipped data
// allows fails here, as does a bad row added to that data.
void TestLocationStore::shippedStoreHasNoDamagedRows()
{
    LocationStore shipped;
    QString error;
    QVERIFY2(shipped.open(QStringLiteral(NAVORIA_DATA_FOLDER "/Locations.mdb"), &error),
             qPrintable(error));
    const auto damaged = shipped.damagedRows();
    QVERIFY(damaged);
    QCOMPARE(damaged->locations, 0);
    QCOMPARE(damaged->runways, 0);
    QVERIFY(shipped.highestLocId());
}

void TestLocationStore::rereadsChangedPlacesAsAFullLoadWould_data()
{
    // before: run before the first load; edit: the change; touched: the ids the
    // change is reported under, as the maintenance screen reports its saves.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("edit");
    QTest::addColumn<QList<int>>("touched");
    const QString newPlace = QStringLiteral(
        "INSERT INTO Locations (locid, area, Name, latreagon, latdegrees, latminutes, latseconds,"
        " longreagon, longdegrees, longminutes, longseconds, isairport, active, hasfuel)"
        " VALUES (%1, '%2', '[Somewhere] New', 'N', 52, 1, 2, 'W', 3, 4, 5, 1, 1, 1)");
    // The first arg() fills %1 with the place id, and the second call fills the other three at
    // once. The last marker has no quotes around it, so a caller passes either NULL or a text with
    // its own quotes.
    const QString newRunway =
        QStringLiteral("INSERT INTO Runways (LocID, runway, runwaylength, runwaytype, runwayils)"
                       " VALUES (%1, '%2', 3000, '%3', %4)");
    const auto row = [](const char *name, QStringList before, QStringList edit,
                        QList<int> touched) { QTest::newRow(name) << before << edit << touched; };
    // Id 11 is above the fixture's Highestlocid of 10, which the edit leaves alone, so the reread
    // must take in an id beyond the recorded highest.
    row("place added in a new area", {},
        {newPlace.arg(11).arg(QStringLiteral("Wales")),
         newRunway.arg(11).arg(QStringLiteral("18"), QStringLiteral("Tarmac"),
                               QStringLiteral("'108.90'"))},
        {11});
    // Id 5 falls between 3 and 7, so the new entry has to go into the middle of the cache and not
    // onto its end.
    row("place added between ids", {},
        {newPlace.arg(5).arg(QStringLiteral("England")),
         newRunway.arg(5).arg(QStringLiteral("36"), QStringLiteral("Grass"),
                              QStringLiteral("NULL"))},
        {5});
    row("place renamed and moved", {},
        {QStringLiteral("UPDATE Locations SET Name = '[Oxford] Airport', latminutes = 51,"
                        " longreagon = 'E' WHERE locid = 2")},
        {2});
    row("fields the search compares changed", {},
        {QStringLiteral("UPDATE Locations SET controltower = NULL, hasfuel = 0, isairport = 0"
                        " WHERE locid = 1")},
        {1});
    // Sydney is the only place of its area, so the area must go from the list too.
    row("place deleted, its area gone", {},
        {QStringLiteral("DELETE FROM Runways WHERE LocID = 7"),
         QStringLiteral("DELETE FROM Locations WHERE locid = 7")},
        {7});
    row("place moved to another area", {},
        {QStringLiteral("UPDATE Locations SET area = 'Oceania' WHERE locid = 7")}, {7});
    // Heathrow is the first place of England. With it gone, the area has to stay, now placed by id
    // 2.
    row("place made inactive", {},
        {QStringLiteral("UPDATE Locations SET active = 0 WHERE locid = 1")}, {1});
    row("inactive place made active, with its runway", {},
        {QStringLiteral("UPDATE Locations SET active = 1 WHERE locid = 4")}, {4});
    row("runway added", {},
        {newRunway.arg(2).arg(QStringLiteral("19"), QStringLiteral("Grass"),
                              QStringLiteral("NULL"))},
        {2});
    row("runway changed to a new type", {},
        {QStringLiteral("UPDATE Runways SET runwaytype = 'Concrete', runwayils = NULL"
                        " WHERE LocID = 1 AND runway = '27R'")},
        {1});
    row("runway deleted", {},
        {QStringLiteral("DELETE FROM Runways WHERE LocID = 1 AND runway = '09L'")}, {1});
    // The place has to leave the cache and be added to the damaged count. The rows with places
    // usable again check the way back.
    row("place made damaged", {},
        {QStringLiteral("UPDATE Locations SET latminutes = 60 WHERE locid = 2")}, {2});
    // A change to a runway is reported under the id of its place, here 7, since a reread goes by
    // places.
    row("runway made damaged", {},
        {QStringLiteral("UPDATE Runways SET runwaylength = -5 WHERE LocID = 7")}, {7});
    row("damaged place usable again",
        {QStringLiteral("UPDATE Locations SET latminutes = 61 WHERE locid = 3")},
        {QStringLiteral("UPDATE Locations SET latminutes = 10 WHERE locid = 3")}, {3});
    row("damaged runway usable again",
        {QStringLiteral(
            "UPDATE Runways SET runwayheading = 999 WHERE LocID = 1 AND runway = '09L'")},
        {QStringLiteral("UPDATE Runways SET runwayheading = 90 WHERE LocID = 1")}, {1});
    // Damaged rows of places left alone keep their count: an inactive place, a
    // runway of no place, and one whose place id is a fraction.
    row("damaged rows elsewhere kept",
        {QStringLiteral("UPDATE Locations SET latminutes = 61 WHERE locid = 4"),
         QStringLiteral("INSERT INTO Runways (LocID, runway, runwaylength) VALUES (99, '18', -1)"),
         QStringLiteral("INSERT INTO Runways (LocID, runway) VALUES (2.5, '18')")},
        {QStringLiteral("UPDATE Locations SET Name = '[Oxford] Airport' WHERE locid = 2"),
         QStringLiteral("DELETE FROM Runways WHERE LocID = 7")},
        {2, 7});
    // Only SQLite can judge a text in a number field.
    row("edit leaves a row for SQLite to judge", {},
        {QStringLiteral("UPDATE Locations SET longdegrees = 'west' WHERE locid = 2")}, {2});
    // The first load had to leave this row to SQLite. Once mended, it must return to the cache and
    // leave no count behind.
    row("row SQLite judged mended",
        {QStringLiteral("UPDATE Locations SET longdegrees = 'west' WHERE locid = 3")},
        {QStringLiteral("UPDATE Locations SET longdegrees = 1 WHERE locid = 3")}, {3});
    row("runway SQLite judged mended",
        {QStringLiteral("UPDATE Runways SET runwayheading = 'north' WHERE LocID = 2")},
        {QStringLiteral("UPDATE Runways SET runwayheading = 10 WHERE LocID = 2")}, {2});
    // Rereading an untouched place must change nothing, neither adding it twice nor counting it
    // again.
    row("id reported with nothing changed", {}, {}, {3});
}

// After the maintenance screen's saves the cache reads only the places they
// touched: it must end as a full load of the changed store would.
void TestLocationStore::rereadsChangedPlacesAsAFullLoadWould()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, edit);
    QFETCH(QList<int>, touched);
    const QSqlDatabase db = m_store.database();
    for (const QString &sql : before)
        QVERIFY(execute(db, sql));
    LocationCache cache;
    RecordingProgress progress;
    QVERIFY(cache.loaddata(m_store, progress, nullptr));
    const QStringList unchanged = cacheContents(cache);
    for (const QString &sql : edit)
        QVERIFY(execute(db, sql));

    ChangedPlaces changed;
    changed.locids.insert(touched.cbegin(), touched.cend());
    // A display of its own keeps the values of the first load out of the checks at the end.
    RecordingProgress reloading;
    QString error;
    QVERIFY2(cache.reloaddata(m_store, changed, reloading, &error), qPrintable(error));
    LocationCache full;
    QVERIFY(full.loaddata(m_store, progress, nullptr));
    QCOMPARE(cacheContents(cache), cacheContents(full));
    // Guards against an edit that matches no row: both caches would then agree without having
    // tested anything. Only the row without an edit is let off.
    QVERIFY(edit.isEmpty() || cacheContents(full) != unchanged);
    // The bar is shown (again when SQLite has to judge after all) and ends full.
    QVERIFY(reloading.shown >= 1);
    // Has to come before the next line, since last() may not be called on an empty list.
    QVERIFY(!reloading.values.isEmpty());
    QCOMPARE(reloading.values.last(), reloading.maximum - 1);
}

// Runs the tests with a QCoreApplication, so they need no display. The moc file is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLocationStore)
#include "test_locationstore.moc"
