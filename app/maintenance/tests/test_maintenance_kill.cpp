// SPDX-License-Identifier: GPL-3.0-or-later
// Kills the maintenance screen (a child process) at random moments while it
// adds and deletes places, and checks after each kill that the store is whole:
// sound, no runway row without its place, every added place with its runway,
// and Highestlocid equal to the largest id in use.

#include "FixtureStore.h"
#include "MaintenanceFixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class TestMaintenanceKill : public QObject
{
    Q_OBJECT

private slots:
    void storeStaysWholeAfterKills();
};

void TestMaintenanceKill::storeStaysWholeAfterKills()
{
    QTemporaryDir folder;
    QVERIFY(!writeFixtureStore(folder.path()).isEmpty());
    const QString path = folder.filePath(QStringLiteral("Locations.mdb"));
    {
        // Enough places that the deletions never run out, each with a runway.
        StoreProbe store(path);
        QVERIFY(store.exec(QStringLiteral("BEGIN")));
        for (int id = 100; id < 400; ++id) {
            QVERIFY(store.exec(
                QStringLiteral("INSERT INTO Locations (locid, area, Name, latreagon, latdegrees,"
                               " latminutes, latseconds, longreagon, longdegrees, longminutes,"
                               " longseconds, isairport, active) VALUES (%1, 'Filler', '[F] %1',"
                               " 'N', 10, 0, 0, 'E', 10, 0, 0, 0, 1)")
                    .arg(id)));
            QVERIFY(store.exec(
                QStringLiteral("INSERT INTO Runways (LocID, runway) VALUES (%1, '   ')").arg(id)));
        }
        QVERIFY(store.exec(QStringLiteral("UPDATE Locnumber SET Highestlocid = 399")));
        QVERIFY(store.exec(QStringLiteral("COMMIT")));
    }

    QRandomGenerator random(20261215);
    const int kills = 40;
    int firstHighest = 399;
    for (int run = 0; run < kills; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(MAINTENANCE_CHILD),
                    {folder.path(), QString::number(random.generate())});
        QVERIFY(child.waitForStarted(10000));
        QVERIFY2(child.waitForReadyRead(20000), "the child never became ready");
        QVERIFY(child.readAll().startsWith("ready"));
        // A moment anywhere within the next few additions and deletions.
        QThread::msleep(random.bounded(1, 80));
        QCOMPARE(child.state(), QProcess::Running);
        child.kill();
        QVERIFY(child.waitForFinished(10000));

        StoreProbe store(path);
        QCOMPARE(store.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(store.count(QStringLiteral("Runways WHERE LocID NOT IN"
                                            " (SELECT locid FROM Locations)")),
                 0);
        QCOMPARE(store.count(QStringLiteral("Locations WHERE locid > 10 AND locid NOT IN"
                                            " (SELECT LocID FROM Runways)")),
                 0);
        const int highest =
            store.value(QStringLiteral("SELECT Highestlocid FROM Locnumber")).toInt();
        QCOMPARE(highest, store.value(QStringLiteral("SELECT MAX(locid) FROM Locations")).toInt());
        if (run == 0)
            firstHighest = highest;
    }
    // The children did add places between the kills.
    StoreProbe store(path);
    QVERIFY(store.value(QStringLiteral("SELECT Highestlocid FROM Locnumber")).toInt() >
            firstHighest);
}

QTEST_GUILESS_MAIN(TestMaintenanceKill)
#include "test_maintenance_kill.moc"
