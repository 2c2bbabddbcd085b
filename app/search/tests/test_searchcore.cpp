// SPDX-License-Identifier: GPL-3.0-or-later
// The search conditions against a store, the nearest-twenty-five scan and the
// where-am-I scan over the cache, and the texts they show.

#include "PlacesStore.h"
#include "search/NearestPlaces.h"
#include "search/SearchLookups.h"
#include "store/LocationStore.h"
#include "store/StoreRows.h"
#include "store/WildcardPattern.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the scans and lookups of the search without any window. Each test that needs places hands
// them to openStore, which writes a store file, opens it and loads m_cache from it; the test then
// asks the cache functions or the store itself and compares ids, names or texts. The cache is a
// snapshot: a test that changes the tables by SQL has to call loaddata again before the change can
// show. Tests of plain text functions need no store.
QString north(int id)
{
    return QStringLiteral("[North] Place %1").arg(id);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data
// supplies the rows for the slot of the same name. The private helpers below are not slots, so
// they are not run as tests.
class TestSearchCore : public QObject
{
    Q_OBJECT

private slots:
    void criteriaSelectAreasAndCandidates();
    void airportTicksIgnoredForOtherKinds();
    void areaAppliesOnlyToNearestSearch();
    void runwayConditionLimitsRunwayList();
    void leavesDamagedRowsOut();
    void answersAsTheStoreJoin_data();
    void answersAsTheStoreJoin();
    void keepsNearestTwentyFiveInOrder();
    void equalDistanceForLastSlotKeepsLowerId();
    void evictionKeepsLowerIdOfEqualFarthest_data();
    void evictionKeepsLowerIdOfEqualFarthest();
    void distanceTexts_data();
    void distanceTexts();
    void cutsLongTexts();
    void whereScanSkipsKindAndKeepsLowerId();
    void whereSentences_data();
    void whereSentences();

private:
    bool openStore(const std::vector<TestPlace> &places);
    QStringList namesOf(const std::vector<NearestSlot> &kept) const;

    // Declared before m_store, so that at destruction the store goes first and the folder holding
    // its file afterwards.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<LocationStore> m_store;
    LocationCache m_cache;
};

// Stops at the first step that fails and returns false, which is why callers wrap it in QVERIFY. A
// second call within a test replaces folder, store and cache contents, as the tests that add a
// place later rely on.
bool TestSearchCore::openStore(const std::vector<TestPlace> &places)
{
    m_folder = std::make_unique<QTemporaryDir>();
    const QString path = writePlacesStore(m_folder->path(), places);
    if (path.isEmpty())
        return false;
    m_store = std::make_unique<LocationStore>();
    NoProgress progress;
    return m_store->open(path, nullptr) && m_cache.loaddata(*m_store, progress, nullptr);
}

QStringList TestSearchCore::namesOf(const std::vector<NearestSlot> &kept) const
{
    QStringList names;
    // A slot's row counts from 1, so row 1 is element 0 of the cache.
    for (const NearestSlot &slot : kept)
        names.append(m_cache.locationcache()[static_cast<size_t>(slot.row - 1)].Name);
    return names;
}

namespace {

// Place 1 meets every airport condition, and places 2 to 5 each miss just one: fuel, runway type,
// ILS and tower in that order. Place 4 does have an ILS text, but a shorter one (110.3 against
// 110.30). Place 6 is no airport, and place 7 has no runway row. Several tests count on these ids,
// so changing a row here changes their expected lists.
std::vector<TestPlace> criteriaPlaces()
{
    const QString a = QStringLiteral("Alpha");
    const QString b = QStringLiteral("Beta");
    return {
        // id, area, name, lat, lon, airport, fuel, tower, ils, type
        {1, a, QStringLiteral("[A] Full"), 1, 1, true, true, QStringLiteral("118.500"),
         QStringLiteral("110.30"), QStringLiteral("Asphalt")},
        {2, a, QStringLiteral("[A] No fuel"), 1, 2, true, false, QStringLiteral("118.500"),
         QStringLiteral("110.30"), QStringLiteral("Asphalt")},
        {3, b, QStringLiteral("[B] Grass"), 2, 1, true, true, QStringLiteral("118.500"),
         QStringLiteral("110.30"), QStringLiteral("Grass")},
        {4, b, QStringLiteral("[B] Short ILS"), 2, 2, true, true, QStringLiteral("118.500"),
         QStringLiteral("110.3"), QStringLiteral("Asphalt")},
        {5, b, QStringLiteral("[B] No tower"), 2, 3, true, true, QString(),
         QStringLiteral("110.30"), QStringLiteral("Asphalt")},
        {6, b, QStringLiteral("[B] Beacon"), 3, 1, false, false, QStringLiteral("118.500"),
         QString(), QStringLiteral("--")},
        {7, QStringLiteral("Gamma"), QStringLiteral("[G] Unpaved strip"), 3, 3, true, true,
         QStringLiteral("122.800"), QString(), QStringLiteral("Dirt"), false},
    };
}

} // namespace

void TestSearchCore::criteriaSelectAreasAndCandidates()
{
    QVERIFY(openStore(criteriaPlaces()));
    CriteriaChoice choice;
    // With all four conditions on, place 2 falls out for fuel, 3 for its grass runway, 4 for its
    // ILS text and 5 for the missing tower, leaving place 1.
    choice.fuel = choice.ils = choice.tower = choice.runwayType = true;
    // Written in small letters on purpose: the stored type is "Asphalt", so the comparison must
    // ignore case.
    choice.runwayTypeText = QStringLiteral("asphalt");
    const CriteriaConditions c = composeCriteria(choice);
    QCOMPARE(criteriaAreas(m_cache, choice), QStringList{QStringLiteral("Alpha")});
    QCOMPARE(criteriaCandidates(m_cache, choice), std::vector<int>{1});
    // The fragment also serves the destination lists' own lookup.
    QVERIFY(
        m_store->flyableLocationCheck(QStringLiteral("Alpha"), QStringLiteral("[A] Full"), c.dest));
    QVERIFY(!m_store->flyableLocationCheck(QStringLiteral("Beta"), QStringLiteral("[B] Grass"),
                                           c.dest));

    // Airports alone: every airport with a runway row; the place without one is left out.
    QCOMPARE(criteriaCandidates(m_cache, CriteriaChoice{}), (std::vector<int>{1, 2, 3, 4, 5}));
}

void TestSearchCore::airportTicksIgnoredForOtherKinds()
{
    QVERIFY(openStore(criteriaPlaces()));
    CriteriaChoice choice;
    choice.kind = CriteriaChoice::NonAirports;
    // Place 6 has a tower but neither fuel nor ILS. If the ticks counted for this kind, the list
    // below would be empty.
    choice.tower = choice.fuel = choice.ils = true;
    const CriteriaConditions c = composeCriteria(choice);
    QVERIFY(c.runway.isEmpty());
    QCOMPARE(criteriaCandidates(m_cache, choice), std::vector<int>{6});
    // The ticks stay set while the kind changes. Places 2, 4 and 5 would fail them, yet they are
    // expected here.
    choice.kind = CriteriaChoice::Both;
    QCOMPARE(criteriaCandidates(m_cache, choice), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

void TestSearchCore::areaAppliesOnlyToNearestSearch()
{
    QVERIFY(openStore(criteriaPlaces()));
    CriteriaChoice choice;
    choice.kind = CriteriaChoice::Both;
    // The area is set but nearest is not, so the first answer still holds places 1 and 2 from
    // Alpha.
    choice.inArea = true;
    choice.areaText = QStringLiteral("beta");
    QCOMPARE(criteriaCandidates(m_cache, choice), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Only now does the area narrow the candidates, to the four Beta places. The text "beta" also
    // shows that case does not matter.
    choice.nearest = true;
    QCOMPARE(criteriaCandidates(m_cache, choice), (std::vector<int>{3, 4, 5, 6}));
    // The area list of the search is not narrowed to the area.
    QCOMPARE(criteriaAreas(m_cache, choice),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
}

// The runway part of the composed conditions goes straight to the store's runway lookup. Place 1
// keeps its runway 09, while place 4, whose ILS text is 110.3, gets an empty list although it has
// a runway row.
void TestSearchCore::runwayConditionLimitsRunwayList()
{
    QVERIFY(openStore(criteriaPlaces()));
    CriteriaChoice choice;
    choice.ils = true;
    const CriteriaConditions c = composeCriteria(choice);
    QCOMPARE(m_store->runwaysOfLocation(1, c.runway), QStringList{QStringLiteral("09")});
    QCOMPARE(m_store->runwaysOfLocation(4, c.runway), QStringList());
}

void TestSearchCore::leavesDamagedRowsOut()
{
    QVERIFY(openStore(criteriaPlaces()));
    // The damage is written past the cache, through the store's own connection, so nothing changes
    // in m_cache until the loaddata below.
    QSqlQuery damage(m_store->database());
    // Place 2 gets a latitude no place has; place 3's only runway a negative length.
    QVERIFY(damage.exec(QStringLiteral("UPDATE Locations SET latdegrees = 1e308 WHERE locid = 2")));
    QVERIFY(damage.exec(QStringLiteral("UPDATE Runways SET runwaylength = -5000 WHERE LocID = 3")));
    NoProgress progress;
    QVERIFY(m_cache.loaddata(*m_store, progress, nullptr));
    // Places 2 and 3 were airports with a runway before the damage, so the list shrinks from five
    // ids to three. Place 3 drops out through its runway alone, as its own row is intact.
    QCOMPARE(criteriaCandidates(m_cache, CriteriaChoice{}), (std::vector<int>{1, 4, 5}));
    QString error;
    // In the pattern, "[[]" stands for one literal opening bracket, and the star takes the rest of
    // the name. "[A] No fuel" fits it too, so its absence shows that the name lookup skips the
    // damaged row as well.
    QCOMPARE(namesByPattern(m_store->database(), QStringLiteral("[[]A] *"), true, &error),
             QStringList{QStringLiteral("[A] Full")});
    // The area lookup answers with an empty optional for the damaged row, as if there were no such
    // place.
    QVERIFY(!areaByName(m_store->database(), QStringLiteral("[A] No fuel")));
    QCOMPARE(areaByName(m_store->database(), QStringLiteral("[A] Full")),
             std::optional<QString>(QStringLiteral("Alpha")));
}

namespace {

// Gives both tables fields without declared types, so that every value keeps
// the kind it was written as: a real in a whole-number field, a number as text.
bool dropFieldTypes(const QSqlDatabase &db)
{
    // SQLite converts a value on storing to suit the declared type of its column; a column without
    // a type leaves it alone. As SQLite cannot drop a type in place, each table is renamed,
    // created anew without types, refilled and its old copy dropped. The drop also frees the name
    // Typed for the second table.
    QSqlQuery query(db);
    for (const auto &[table, fields] : {std::pair{QStringLiteral("Locations"), locationFields()},
                                        {QStringLiteral("Runways"), runwayFields()}}) {
        for (const QString &sql :
             {QStringLiteral("ALTER TABLE %1 RENAME TO Typed").arg(table),
              QStringLiteral("CREATE TABLE %1 (%2)").arg(table, fields),
              QStringLiteral("INSERT INTO %1 SELECT %2 FROM Typed").arg(table, fields),
              QStringLiteral("DROP TABLE Typed")}) {
            // Nothing is rolled back on failure, so the tables may be left half converted; the
            // caller's QVERIFY ends the test then.
            if (!query.exec(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
                return false;
            }
        }
    }
    return true;
}

// What the store's own join of Locations and Runways answers under a choice:
// the distinct values of one field, as texts in order.
QStringList joinAnswers(const QSqlDatabase &db, const char *field, const CriteriaChoice &choice)
{
    // The expected answers use the same composed conditions as the program, but let SQLite apply
    // them. The tests thus compare two ways of evaluating one set of conditions: the cache's and
    // the database's.
    SqlCondition where = composeCriteria(choice).dest;
    // Only the candidates of a nearest search keep to its area.
    if (qstrcmp(field, "locid") == 0 && choice.nearest && choice.inArea) {
        where.text += QStringLiteral(" AND %1(Locations.area, ?) <> 0")
                          .arg(QLatin1String(WildcardFunctionName));
        where.values.append(literalPattern(choice.areaText));
    }
    QSqlQuery query(db);
    // DISTINCT matters for areas, which several places share. The inner join leaves out places
    // without a usable runway, and ORDER BY 1 sorts by the one selected field.
    query.prepare(QStringLiteral("SELECT DISTINCT Locations.%1 FROM Locations INNER JOIN Runways"
                                 " ON Locations.locid = Runways.LocID WHERE Locations.active <> 0"
                                 " AND %2 AND %3 %4 ORDER BY 1")
                      .arg(QLatin1String(field),
                           usableLocationCondition(QStringLiteral("Locations.")),
                           usableRunwayCondition(QStringLiteral("Runways.")), where.text));
    // The values follow the order of the question marks in where.text. The area pattern was
    // appended last to both, so it still matches its mark.
    for (const QVariant &value : where.values)
        query.addBindValue(value);
    QStringList answers;
    // A failed query is only logged and gives an empty list. The comparison in the test then fails
    // wherever the cache finds something.
    if (!query.exec())
        qWarning("%s", qPrintable(query.lastError().text()));
    while (query.next())
        answers.append(query.value(0).toString());
    return answers;
}

// The choices cover no conditions, all of them at once, the runway type alone, the other kind of
// place, and a nearest search within an area. Each data row of answersAsTheStoreJoin is checked
// against every one of them.
std::vector<CriteriaChoice> someChoices()
{
    CriteriaChoice everything;
    everything.fuel = everything.ils = everything.tower = everything.runwayType = true;
    everything.runwayTypeText = QStringLiteral("asphalt");
    CriteriaChoice grass;
    grass.runwayType = true;
    grass.runwayTypeText = QStringLiteral("Grass");
    CriteriaChoice others;
    others.kind = CriteriaChoice::NonAirports;
    CriteriaChoice inBeta;
    inBeta.kind = CriteriaChoice::Both;
    inBeta.nearest = inBeta.inArea = true;
    inBeta.areaText = QStringLiteral("beta");
    return {CriteriaChoice{}, everything, grass, others, inBeta};
}

} // namespace

void TestSearchCore::answersAsTheStoreJoin_data()
{
    // Each row writes one value of an unusual kind into a store whose fields
    // have no declared types, so the value stays as written.
    QTest::addColumn<QString>("update");
    const auto row = [](const char *name, const char *sql) {
        QTest::newRow(name) << QString::fromLatin1(sql);
    };
    // An empty statement means no change; this row checks the untyped tables by themselves.
    row("as written", "");
    row("whole number as a real", "UPDATE Locations SET latdegrees = 2.0 WHERE locid = 3");
    row("fraction", "UPDATE Locations SET latminutes = 12.5 WHERE locid = 1");
    row("number as text", "UPDATE Locations SET latdegrees = '1' WHERE locid = 2");
    row("small hemisphere letter", "UPDATE Locations SET latreagon = 'n' WHERE locid = 1");
    row("blob elevation", "UPDATE Locations SET elevation = x'3130' WHERE locid = 4");
    // NULL equals nothing in SQL, so the join finds no runway for place 5, and the cache must not
    // offer it as a candidate either.
    row("no id", "UPDATE Locations SET locid = NULL WHERE locid = 5");
    row("airport as text", "UPDATE Locations SET isairport = 'no' WHERE locid = 6");
    row("fuel as a real", "UPDATE Locations SET hasfuel = 0.0 WHERE locid = 1");
    row("tower as a number", "UPDATE Locations SET controltower = 118.5 WHERE locid = 2");
    // Place 3 is the only grass runway, so the grass choice should find nothing in this row.
    row("inactive", "UPDATE Locations SET active = 0 WHERE locid = 3");
    row("runway id as a real", "UPDATE Runways SET LocID = 4.0 WHERE LocID = 4");
    row("runway id as text", "UPDATE Runways SET LocID = '5' WHERE LocID = 5");
    row("runway spot as a whole number", "UPDATE Runways SET Runwaylatreal = 1 WHERE LocID = 1");
    row("runway spot as text", "UPDATE Runways SET Runwayviewlong = '2.5' WHERE LocID = 2");
    row("runway length as a real", "UPDATE Runways SET runwaylength = 99.5 WHERE LocID = 3");
    row("runway type in capitals", "UPDATE Runways SET runwaytype = 'ASPHALT' WHERE LocID = 4");
    row("no runway type", "UPDATE Runways SET runwaytype = NULL WHERE LocID = 1");
    row("ILS as a number", "UPDATE Runways SET runwayils = 110.3 WHERE LocID = 2");
}

// The order of steps counts: the types are dropped before the update, or SQLite might convert the
// odd value on writing, and the cache is loaded again after it, since openStore filled it from the
// unchanged tables.
void TestSearchCore::answersAsTheStoreJoin()
{
    QFETCH(QString, update);
    QVERIFY(openStore(criteriaPlaces()));
    const QSqlDatabase db = m_store->database();
    QVERIFY(dropFieldTypes(db));
    QSqlQuery query(db);
    QVERIFY2(update.isEmpty() || query.exec(update), qPrintable(query.lastError().text()));
    NoProgress progress;
    QVERIFY(m_cache.loaddata(*m_store, progress, nullptr));

    // First the cached rows themselves are compared, by id and in id order, with the active and
    // usable rows of the table. Runways play no part yet, so place 7 belongs in both lists.
    QStringList usable;
    QVERIFY(query.exec(QStringLiteral("SELECT locid FROM Locations WHERE active <> 0 AND %1"
                                      " ORDER BY locid")
                           .arg(usableLocationCondition(QString()))));
    while (query.next())
        usable.append(query.value(0).toString());
    QStringList cached;
    for (const CachedLocation &row : m_cache.locationcache())
        cached.append(QString::number(row.locid));
    QCOMPARE(cached, usable);

    for (const CriteriaChoice &choice : someChoices()) {
        QStringList candidates;
        // The candidates are not sorted here, so this also requires criteriaCandidates to return
        // ids in ascending order.
        for (const int id : criteriaCandidates(m_cache, choice))
            candidates.append(QString::number(id));
        QCOMPARE(candidates, joinAnswers(db, "locid", choice));
        QStringList areas = criteriaAreas(m_cache, choice);
        // The join answers in sorted order, so the areas are sorted before comparing; their own
        // order is not checked.
        areas.sort();
        QCOMPARE(areas, joinAnswers(db, "area", choice));
    }
}

void TestSearchCore::keepsNearestTwentyFiveInOrder()
{
    // Ids 1 to 30 at 30, 29, ... 1 NM north of the reference; the nearest 25 are ids 6 to 30.
    std::vector<TestPlace> places;
    std::vector<int> ids;
    for (int id = 1; id <= 30; ++id) {
        // Distance falls as the id rises: id 1 lies 30 NM away and id 30 lies 1 NM away. A scan
        // that just kept the first 25 ids would fail.
        places.push_back({id, QStringLiteral("North"), north(id), latitudeForNm(31 - id), 0});
        ids.push_back(id);
    }
    // Stored but not listed in ids, so it must not appear in the first scan although it is the
    // nearest place of all.
    places.push_back({40, QStringLiteral("North"), QStringLiteral("[North] Here"), 0, 0});
    QVERIFY(openStore(places));

    ids.push_back(99); // no such place: skipped
    const std::vector<NearestSlot> ordered = nearestInOrder(findNearestSlots(m_cache, ids, 0, 0));
    // 31 ids go in, one of them unknown, and exactly NearestCount slots come back. The last is id
    // 6 at 31 - 6 = 25 NM.
    QCOMPARE(ordered.size(), size_t(NearestCount));
    QCOMPARE(namesOf(ordered).first(), north(30));
    QCOMPARE(namesOf(ordered).last(), north(6));
    // Starts at 1, since each slot is compared with the one before it.
    for (size_t i = 1; i < ordered.size(); ++i)
        QVERIFY(ordered[i - 1].distance <= ordered[i].distance);

    // Three candidates, one at the reference point itself.
    const auto three = nearestInOrder(findNearestSlots(m_cache, {29, 40, 28}, 0, 0));
    QCOMPARE(namesOf(three), QStringList({QStringLiteral("[North] Here"), north(29), north(28)}));
    // An exact comparison is fine here, as the place and the reference have the same coordinates.
    QCOMPARE(three[0].distance, 0.0F);
    QCOMPARE(nearestDistanceText(three[0].distance), QStringLiteral(".NM"));
}

void TestSearchCore::equalDistanceForLastSlotKeepsLowerId()
{
    // 24 places 1 to 24 NM north, then two 30 NM away, north (id 50) and south (id 51).
    std::vector<TestPlace> places;
    std::vector<int> ids;
    for (int id = 1; id <= 24; ++id) {
        // Ids 1 to 24 leave just one free slot for the two places at 30 NM.
        places.push_back({id, QStringLiteral("North"), north(id), latitudeForNm(id), 0});
        ids.push_back(id);
    }
    places.push_back({50, QStringLiteral("North"), north(50), latitudeForNm(30), 0});
    places.push_back(
        {51, QStringLiteral("South"), QStringLiteral("[South] Place"), -latitudeForNm(30), 0});
    ids.push_back(50);
    ids.push_back(51);
    QVERIFY(openStore(places));
    QStringList names = namesOf(nearestInOrder(findNearestSlots(m_cache, ids, 0, 0)));
    // Id 50 takes the last slot, and id 51 finds a full list. Being equally far and not nearer,
    // with a higher id, it does not push id 50 out.
    QCOMPARE(names.last(), north(50));
    QVERIFY(!names.contains(QStringLiteral("[South] Place")));

    // A nearer place met later takes the farthest one's slot.
    places.push_back({60, QStringLiteral("North"), north(60), latitudeForNm(0.5), 0});
    ids.push_back(60);
    // The store is written and loaded again, because the cache does not know the place just added.
    QVERIFY(openStore(places));
    names = namesOf(nearestInOrder(findNearestSlots(m_cache, ids, 0, 0)));
    QCOMPARE(names.first(), north(60));
    // The new place at 0.5 NM comes last in ids, when all 25 slots are taken. It costs id 50 its
    // slot, since 30 NM is the largest distance kept.
    QVERIFY(!names.contains(north(50)));
}

void TestSearchCore::evictionKeepsLowerIdOfEqualFarthest_data()
{
    QTest::addColumn<QList<int>>("order");
    QList<int> upTo25;
    for (int id = 1; id <= NearestCount; ++id)
        upTo25.append(id);
    // The same ids from 25 down to 1, so the scan meets id 2 before id 1.
    QList<int> downFrom25(upTo25.rbegin(), upTo25.rend());
    QTest::newRow("lower id met first") << (upTo25 + QList<int>{60});
    QTest::newRow("higher id met first") << (downFrom25 + QList<int>{60});
    // Ids 2 to 25 fill 24 slots and id 60 the last one. Id 1 then arrives at 30 NM, level with id
    // 2, and has to replace it because its id is lower.
    QTest::newRow("lower id met last, against a full list") << (upTo25.mid(1) + QList<int>{60, 1});
}

// Two beacons on one spot (ids 1 and 2) are the farthest of a full list when a
// nearer place arrives (id 60): the higher id makes room, whichever came first.
void TestSearchCore::evictionKeepsLowerIdOfEqualFarthest()
{
    QFETCH(QList<int>, order);
    std::vector<TestPlace> places{
        {1, QStringLiteral("North"), north(1), latitudeForNm(30), 0, false},
        {2, QStringLiteral("North"), north(2), latitudeForNm(30), 0, false},
        {60, QStringLiteral("North"), north(60), latitudeForNm(0.5), 0},
    };
    // Ids 3 to 25 lie 1 to 23 NM away, all nearer than the pair at 30 NM. With id 60 there are 26
    // places for 25 slots, so just one has to go.
    for (int id = 3; id <= NearestCount; ++id)
        places.push_back({id, QStringLiteral("North"), north(id), latitudeForNm(id - 2), 0});
    QVERIFY(openStore(places));

    const std::vector<int> ids(order.begin(), order.end());
    const QStringList names = namesOf(nearestInOrder(findNearestSlots(m_cache, ids, 0, 0)));
    QCOMPARE(names.size(), NearestCount);
    QCOMPARE(names.first(), north(60));
    // Id 1 now stands alone at the far end of the list, whatever the order of the scan was.
    QCOMPARE(names.last(), north(1));
    QVERIFY(!names.contains(north(2)));
}

void TestSearchCore::distanceTexts_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0F << QStringLiteral(".NM");
    QTest::newRow("whole") << 12.0F << QStringLiteral("12.NM");
    // Rounded to one decimal, and without a zero before the point: 0.46 becomes .5.
    QTest::newRow("below one") << 0.46F << QStringLiteral(".5NM");
    QTest::newRow("rounded") << 1234.56F << QStringLiteral("1234.6NM");
    // A number with more digits than the pattern is shown whole, not cut. As with 12, a whole
    // number keeps its point but gets no decimal.
    QTest::newRow("beyond pattern") << 123456.0F << QStringLiteral("123456.NM");
}

void TestSearchCore::distanceTexts()
{
    QFETCH(float, distance);
    QFETCH(QString, text);
    QCOMPARE(nearestDistanceText(distance), text);
}

void TestSearchCore::cutsLongTexts()
{
    const QString area = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 characters
    // The four dots come on top of the 20 characters kept, so the result is 24 long. A text of
    // exactly 20 characters is left as it is.
    QCOMPARE(cutText(area, 20), QStringLiteral("ABCDEFGHIJKLMNOPQRST...."));
    QCOMPARE(cutText(area.left(20), 20), area.left(20));
}

// Two airports lie 5 NM away, one north and one south, so the lower id has to win. Of the two
// beacons the nearer one has the higher id, 4 at 7 NM against 1 at 9 NM, so a scan that simply
// took the first of a kind would fail.
void TestSearchCore::whereScanSkipsKindAndKeepsLowerId()
{
    QVERIFY(openStore({
        {1, QStringLiteral("Far"), QStringLiteral("[Far] Beacon"), latitudeForNm(9), 0, false},
        {2, QStringLiteral("North"), QStringLiteral("[N] Airfield"), latitudeForNm(5), 0},
        {3, QStringLiteral("South"), QStringLiteral("[S] Airfield"), -latitudeForNm(5), 0},
        {4, QStringLiteral("Near"), QStringLiteral("[Near] Beacon in town"), latitudeForNm(7), 0,
         false},
    }));
    const auto airport = nearestPlace(m_cache, 0, 0, WhereKind::Airports);
    QVERIFY(airport);
    QCOMPARE(airport->place->locid, 2);
    const auto other = nearestPlace(m_cache, 0, 0, WhereKind::NonAirports);
    QVERIFY(other);
    QCOMPARE(other->place->locid, 4);
    QVERIFY(!other->place->isairport);
    // Over both kinds, the airports at 5 NM beat the beacon at 7 NM, and the tie goes to id 2
    // again.
    QCOMPARE(nearestPlace(m_cache, 0, 0, WhereKind::Either)->place->locid, 2);

    QVERIFY(openStore({{1, QStringLiteral("A"), QStringLiteral("[A] Only airport"), 1, 1}}));
    // With no place of the kind the result is an empty optional, which callers have to test before
    // using it.
    QVERIFY(!nearestPlace(m_cache, 0, 0, WhereKind::NonAirports));
}

void TestSearchCore::whereSentences_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.4") << 12.4 << QStringLiteral("You are 12NM from");
    // The limit of 3 NM belongs to the vicinity.
    QTest::newRow("exactly 3") << 3.0 << QStringLiteral("You are in the vicinity of");
    QTest::newRow("3.4") << 3.4 << QStringLiteral("You are 3NM from");
    // The limit is checked before rounding: 2.6 would round to 3 but counts as the vicinity, while
    // 3.4 is above the limit and is then shown as 3NM.
    QTest::newRow("2.6") << 2.6 << QStringLiteral("You are in the vicinity of");
    // A half rounds up here, and no thousands separator is put in.
    QTest::newRow("1000.5") << 1000.5 << QStringLiteral("You are 1001NM from");
}

void TestSearchCore::whereSentences()
{
    QFETCH(double, distance);
    QFETCH(QString, text);
    QCOMPARE(whereDistanceText(distance), text);
}

// Runs without a GUI application object, which is enough because no test here creates a widget.
QTEST_GUILESS_MAIN(TestSearchCore)
#include "test_searchcore.moc"
