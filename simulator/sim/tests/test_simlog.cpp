// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's log file, which the stand-in and the FlightGear bridge keep in
// their installation folder for as long as they run: it is begun anew at its
// cap, keeping one older file, so it never grows without end.

#include "SimLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString numbered(int n)
{
    return QStringLiteral("report %1").arg(n, 4, 10, QLatin1Char('0'));
}

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace

class TestSimLog : public QObject
{
    Q_OBJECT

private slots:
    void fileIsBegunAnewAtItsCapKeepingOneOlder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fltsim98.log"));
        const QString old = path + QStringLiteral(".old");
        constexpr qint64 Cap = 1000;
        SimLog log(Cap);
        log.setFile(path);
        int begun = 0;
        qint64 before = 0;
        constexpr int Reports = 200;
        for (int n = 0; n < Reports; ++n) {
            log.report(numbered(n));
            QVERIFY2(sizeOf(path) <= Cap, qPrintable(numbered(n)));
            QVERIFY(sizeOf(old) <= Cap);
            if (sizeOf(path) < before)
                ++begun;
            before = sizeOf(path);
        }
        // Each line is about 45 bytes: some 22 fit, so the file was begun anew many times.
        QVERIFY(begun > 5);

        // The older file and the present one hold the newest reports in order,
        // the older one full up to the cap, the present one ending in the last.
        QList<QByteArray> lines = (readAll(old) + readAll(path)).split('\n');
        QCOMPARE(lines.takeLast(), QByteArray()); // after the last line's end
        const qsizetype firstPresent = readAll(old).count('\n');
        QVERIFY(sizeOf(old) + lines.at(firstPresent).size() + 1 > Cap);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int n = Reports - int(lines.size()) + int(i);
            QVERIFY2(lines.at(i).endsWith(" fltsim98: " + numbered(n).toLatin1()),
                     lines.at(i).constData());
        }
        QVERIFY(!readAll(old).contains(numbered(0).toLatin1()));
    }

    void fullFileOfAnEarlierRunIsMovedAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fltsim98.log"));
        constexpr qint64 Cap = 500;
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write(QByteArray(Cap - 10, 'x') + '\n');
        }
        SimLog log(Cap);
        log.setFile(path);
        log.report(QStringLiteral("this run"));
        QCOMPARE(sizeOf(path + QStringLiteral(".old")), Cap - 9);
        QVERIFY(readAll(path).endsWith(" fltsim98: this run\n"));
    }
};

QTEST_GUILESS_MAIN(TestSimLog)
#include "test_simlog.moc"
