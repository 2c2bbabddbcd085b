// SPDX-License-Identifier: GPL-3.0-or-later
// The location cache's checked copy: read back, it builds what a full load of
// the store builds; whenever the store may have changed, or the copy is not
// sound, the store is read instead and the copy written anew.

#include "FixtureStore.h"
#include "store/CacheCopy.h"
#include "store/LocationCache.h"
#include "store/LocationStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

// Runs sql on a connection of its own, as another program would.
bool executeElsewhere(const QString &path, const QString &sql)
{
    bool done = false;
    {
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        other.setDatabaseName(path);
        done = other.open() && execute(other, sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    return done;
}

// Everything a cache holds, its table of runway types included.
QStringList wholeCache(const LocationCache &cache)
{
    return cacheContents(cache) << QStringLiteral("runway types: ") +
                                       cache.runwayTypes().join(QStringLiteral(", "));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A copy taken apart: its key, then its checksum and contents.
struct CopyParts
{
    QByteArray key;
    QByteArray contents;

    static CopyParts of(const QByteArray &file)
    {
        const qint32 keySize = qFromLittleEndian<qint32>(file.constData() + 8);
        return {file.mid(12, keySize), file.mid(12 + keySize + 8)};
    }
    // The file with its checksum made to fit its contents again.
    QByteArray file() const
    {
        QByteArray bytes("NvLocCpy");
        const qint32 keySize = qToLittleEndian(qint32(key.size()));
        bytes.append(reinterpret_cast<const char *>(&keySize), sizeof keySize);
        bytes.append(key);
        const quint64 sum = qToLittleEndian(checkedCopyChecksum(contents));
        bytes.append(reinterpret_cast<const char *>(&sum), sizeof sum);
        return bytes + contents;
    }
};

using Edit = std::function<QByteArray(QByteArray)>;
// Changes the store at a path, with a folder beside it to work in.
using StoreChange = std::function<bool(const QString &path, const QString &folder)>;

// The key's line that starts with name, its first character after it changed.
Edit keyLineChanged(const char *name)
{
    return [name](const QByteArray &file) {
        CopyParts parts = CopyParts::of(file);
        const qsizetype at = parts.key.indexOf(QByteArray(name) + ' ');
        if (at < 0)
            return QByteArray();
        char &first = parts.key[at + qsizetype(qstrlen(name)) + 1];
        first = first == '9' ? '8' : '9';
        return parts.file();
    };
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(StoreChange)

class TestCacheCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsBackWhatAFullLoadBuilds_data();
    void readsBackWhatAFullLoadBuilds();
    void readsTheStoreWhenItMayHaveChanged_data();
    void readsTheStoreWhenItMayHaveChanged();
    void readsTheStoreWhenTheCopyIsNotSound_data();
    void readsTheStoreWhenTheCopyIsNotSound();
    void readsTheStoreForEveryCopyCutShort();
    void readsTheStoreInWalModeAlways();

private:
    // Loads cache through the copy, failing the test when the load fails.
    void load(LocationCache &cache, RecordingProgress &progress);
    // A full load of the store as it is now.
    QStringList fullLoad();

    QTemporaryDir m_folder;
    QString m_path;
    QString m_copy;
    LocationStore m_store;
};

void TestCacheCopy::init()
{
    QVERIFY(m_folder.isValid());
    QFile::remove(m_folder.filePath(QStringLiteral("Locations.mdb")));
    m_path = writeFixtureStore(m_folder.path());
    QVERIFY(!m_path.isEmpty());
    m_copy = m_folder.filePath(QStringLiteral("cache/locations.copy"));
    QFile::remove(m_copy);
    QString error;
    QVERIFY2(m_store.open(m_path, &error), qPrintable(error));
}

void TestCacheCopy::load(LocationCache &cache, RecordingProgress &progress)
{
    QString error;
    QVERIFY2(cache.loadthroughcopy(m_store, m_copy, progress, &error), qPrintable(error));
}

QStringList TestCacheCopy::fullLoad()
{
    LocationCache cache;
    RecordingProgress progress;
    return cache.loaddata(m_store, progress, nullptr) ? wholeCache(cache) : QStringList();
}

void TestCacheCopy::readsBackWhatAFullLoadBuilds_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("small store") << QString() << QStringList();
    // Damaged rows counted by place (an active and an inactive one), a runway
    // of no place and one whose place id is a fraction, null and empty texts.
    QTest::newRow("damaged rows")
        << QString()
        << QStringList{
               QStringLiteral("UPDATE Locations SET latminutes = 60 WHERE locid = 2"),
               QStringLiteral("UPDATE Locations SET latminutes = 61 WHERE locid = 4"),
               QStringLiteral(
                   "INSERT INTO Runways (LocID, runway, runwaylength) VALUES (99, '18', -1)"),
               QStringLiteral("INSERT INTO Runways (LocID, runway) VALUES (2.5, '18')"),
               QStringLiteral("UPDATE Runways SET runwayils = '' WHERE LocID = 7"),
               QStringLiteral("UPDATE Locations SET Name = 'Ærø [Søby] Ålborg' WHERE locid = 3")};
    // A text in a number field: SQLite judged the rows, and a reread later
    // must read everything again as after a full load.
    QTest::newRow("rows SQLite judged")
        << QString()
        << QStringList{QStringLiteral("UPDATE Locations SET longdegrees = 'west' WHERE locid = 3"),
                       QStringLiteral("UPDATE Locations SET latminutes = 60 WHERE locid = 2")};
    QTest::newRow("shipped store")
        << QStringLiteral(NAVORIA_DATA_FOLDER "/Locations.mdb") << QStringList();
}

void TestCacheCopy::readsBackWhatAFullLoadBuilds()
{
    QFETCH(QString, store);
    QFETCH(QStringList, before);
    if (!store.isEmpty()) {
        QVERIFY(QFile::remove(m_path) && QFile::copy(store, m_path));
        QVERIFY(m_store.open(m_path, nullptr));
    }
    for (const QString &sql : before)
        QVERIFY(execute(m_store.database(), sql));

    LocationCache first;
    RecordingProgress firstProgress;
    load(first, firstProgress);
    QVERIFY(!first.loadedFromCopy());
    QVERIFY(QFile::exists(m_copy));
    QCOMPARE(wholeCache(first), fullLoad());

    LocationCache second;
    RecordingProgress progress;
    load(second, progress);
    QVERIFY(second.loadedFromCopy());
    QCOMPARE(wholeCache(second), wholeCache(first));
    QCOMPARE(second.damagedRows().locations, first.damagedRows().locations);
    QCOMPARE(second.damagedRows().runways, first.damagedRows().runways);
    // The bar is shown and ends full, as after reading the store.
    QCOMPARE(progress.shown, 1);
    QCOMPARE(progress.maximum, firstProgress.maximum);
    QCOMPARE(progress.values.last(), firstProgress.values.last());

    // What the load keeps for a later reread (the damaged rows by place, who
    // judged them) came back too: both reread a change alike.
    QVERIFY(execute(m_store.database(),
                    QStringLiteral("UPDATE Locations SET latminutes = 10 WHERE locid = 2")));
    QVERIFY(execute(m_store.database(), QStringLiteral("DELETE FROM Runways WHERE LocID = 7")));
    ChangedPlaces changed;
    changed.locids = {2, 7};
    QVERIFY(first.reloaddata(m_store, changed, progress, nullptr));
    QVERIFY(second.reloaddata(m_store, changed, progress, nullptr));
    QCOMPARE(wholeCache(second), wholeCache(first));
    QCOMPARE(cacheContents(second), cacheContents(first));
}

void TestCacheCopy::readsTheStoreWhenItMayHaveChanged_data()
{
    // change(store path, folder) changes the store after the copy was written;
    // reopen says whether the store is opened again before the next load, as
    // at the next start.
    QTest::addColumn<StoreChange>("change");
    QTest::addColumn<bool>("reopen");
    const QString rename =
        QStringLiteral("UPDATE Locations SET Name = '[Oxford] Airport' WHERE locid = 2");
    QTest::newRow("written by another connection")
        << StoreChange([rename](const QString &path, const QString &) {
               return executeElsewhere(path, rename);
           })
        << false;
    // Only the change counter and the change time tell this one: same size,
    // and the modification time put back.
    QTest::newRow("written with its time put back") << StoreChange([](const QString &path,
                                                                      const QString &) {
        const QDateTime modified = QFileInfo(path).lastModified();
        QFile file(path);
        return executeElsewhere(path, QStringLiteral("UPDATE Locations SET Name = "
                                                     "'[Oxford] Kidlingtom' WHERE locid = 2")) &&
               file.open(QIODevice::ReadWrite) &&
               file.setFileTime(modified, QFileDevice::FileModificationTime);
    }) << false;
    // A package upgrade puts a new file in its place.
    const auto replace = [rename](const QString &path, const QString &folder) {
        const QString next = folder + QStringLiteral("/next.mdb");
        return QFile::copy(path, next) && executeElsewhere(next, rename) &&
               std::rename(qPrintable(next), qPrintable(path)) == 0;
    };
    QTest::newRow("replaced, then opened again") << StoreChange(replace) << true;
    QTest::newRow("replaced while open") << StoreChange(replace) << false;
}

void TestCacheCopy::readsTheStoreWhenItMayHaveChanged()
{
    QFETCH(StoreChange, change);
    QFETCH(bool, reopen);
    LocationCache cache;
    RecordingProgress progress;
    load(cache, progress);
    QVERIFY(QFile::exists(m_copy));
    const QStringList before = wholeCache(cache);

    QVERIFY(change(m_path, m_folder.path()));
    if (reopen)
        QVERIFY(m_store.open(m_path, nullptr));
    LocationCache next;
    load(next, progress);
    QVERIFY(!next.loadedFromCopy());
    QCOMPARE(wholeCache(next), fullLoad());
    if (reopen || wholeCache(next) != before) {
        // The copy now stands for the store as it is.
        QVERIFY(wholeCache(next) != before);
        LocationCache again;
        load(again, progress);
        QVERIFY(again.loadedFromCopy());
        QCOMPARE(wholeCache(again), wholeCache(next));
    } else {
        // The open file is no longer the store at its path: nothing proves
        // what the path holds, so no copy stands for it.
        QVERIFY(!QFile::exists(m_copy));
    }
}

void TestCacheCopy::readsTheStoreWhenTheCopyIsNotSound_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("empty") << Edit([](const QByteArray &) { return QByteArray(); });
    QTest::newRow("cut short") << Edit(
        [](const QByteArray &file) { return file.left(file.size() / 2); });
    QTest::newRow("not a copy") << Edit(
        [](const QByteArray &file) { return QByteArray(file.size(), 'x'); });
    QTest::newRow("a byte of the contents changed") << Edit([](QByteArray file) {
        file[file.size() - 20] = char(file[file.size() - 20] ^ 0x10);
        return file;
    });
    QTest::newRow("a byte added") << Edit([](const QByteArray &file) { return file + '\0'; });
    QTest::newRow("another version of the program") << keyLineChanged("program");
    QTest::newRow("another format") << keyLineChanged("format");
    QTest::newRow("other row checks") << keyLineChanged("locations");
    QTest::newRow("another store's stamp") << Edit([](const QByteArray &file) {
        CopyParts parts = CopyParts::of(file);
        parts.key[parts.key.size() - 80] = char(parts.key[parts.key.size() - 80] ^ 1);
        return parts.file();
    });
    // Contents a load could never build, their checksum made to fit.
    QTest::newRow("bytes put into the contents") << Edit([](const QByteArray &file) {
        CopyParts parts = CopyParts::of(file);
        parts.contents.insert(parts.contents.size() - 30, QByteArray(8, '\0'));
        return parts.file();
    });
}

void TestCacheCopy::readsTheStoreWhenTheCopyIsNotSound()
{
    QFETCH(Edit, edit);
    LocationCache cache;
    RecordingProgress progress;
    load(cache, progress);
    const QByteArray edited = edit(readFile(m_copy));
    QVERIFY(edited != readFile(m_copy));
    QVERIFY(writeFile(m_copy, edited));

    LocationCache next;
    load(next, progress);
    QVERIFY(!next.loadedFromCopy());
    QCOMPARE(wholeCache(next), fullLoad());
    // Written anew, it is read again.
    LocationCache again;
    load(again, progress);
    QVERIFY(again.loadedFromCopy());
    QCOMPARE(wholeCache(again), wholeCache(next));
}

// Every length the contents' reader meets is checked against what is left.
void TestCacheCopy::readsTheStoreForEveryCopyCutShort()
{
    QVERIFY(execute(m_store.database(),
                    QStringLiteral("UPDATE Locations SET latminutes = 61 WHERE locid = 4")));
    LocationCache cache;
    RecordingProgress progress;
    load(cache, progress);
    const QStringList full = wholeCache(cache);
    const CopyParts whole = CopyParts::of(readFile(m_copy));
    for (qsizetype size = 0; size < whole.contents.size(); ++size) {
        CopyParts cut = whole;
        cut.contents.truncate(size);
        QVERIFY(writeFile(m_copy, cut.file()));
        LocationCache next;
        load(next, progress);
        QVERIFY2(!next.loadedFromCopy(), qPrintable(QString::number(size)));
        QCOMPARE(wholeCache(next), full);
    }
}

// In WAL mode a commit leaves the store's change counter alone.
void TestCacheCopy::readsTheStoreInWalModeAlways()
{
    LocationCache cache;
    RecordingProgress progress;
    load(cache, progress);
    QVERIFY(QFile::exists(m_copy));
    QVERIFY(execute(m_store.database(), QStringLiteral("PRAGMA journal_mode = WAL")));
    for (int start = 0; start < 2; ++start) {
        LocationCache next;
        load(next, progress);
        QVERIFY(!next.loadedFromCopy());
        QVERIFY(!QFile::exists(m_copy));
        QCOMPARE(wholeCache(next), wholeCache(cache));
    }
}

QTEST_GUILESS_MAIN(TestCacheCopy)
#include "test_cachecopy.moc"
