// SPDX-License-Identifier: GPL-3.0-or-later
// The aircraft title in a situation file, and reading no more of the file than
// the title can reach.

#include "situation/SituationFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace situation;

// Checks the title cut on byte arrays made in memory, and the bounded read on files made in a
// temporary folder. A test slot with a partner of the same name ending in _data runs once for each
// row of the table that partner fills, so the name and type of a column must match the QFETCH that
// reads it.
class TestSituationFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleInTheBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        // 566 bytes of filler, so that whatever a row appends begins exactly at the title's
        // offset.
        const QByteArray head(TitleOffset, 'x');
        QTest::newRow("title then NUL")
            << head + "Learjet 45" + '\0' + "junk" << QStringLiteral("Learjet 45");
        QTest::newRow("NUL at the offset") << head + '\0' + "Extra" << QString();
        QTest::newRow("no NUL after the offset")
            << head + "Sopwith Camel" << QStringLiteral("Sopwith Camel");
        QTest::newRow("NULs before the offset do not end it")
            << (QByteArray(TitleOffset, '\0') + "Bell 206B JetRanger" + '\0')
            << QStringLiteral("Bell 206B JetRanger");
        // The byte E9 is one Latin-1 character but not valid UTF-8 by itself, so this row fails if
        // the decoding changes.
        QTest::newRow("eight-bit characters")
            << head + "Caf\xe9 Racer" + '\0' << QStringLiteral("Caf\u00e9 Racer");
        QTest::newRow("shorter than the offset") << QByteArray(100, 'x') << QString();
        QTest::newRow("ends at the offset") << head << QString();
        QTest::newRow("one byte of title") << head + 'A' << QStringLiteral("A");
        QTest::newRow("empty") << QByteArray() << QString();
        // 4 MiB of title bytes must come back as 457 characters.
        QTest::newRow("no NUL for megabytes")
            << head + QByteArray(4 << 20, 'A') << QString(MaxTitleLength, u'A');
    }

    void titleInTheBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QCOMPARE(titleIn(bytes), title);
    }

    void readingStopsWhereTheTitleMustHaveEnded_data()
    {
        QTest::addColumn<qsizetype>("fileSize");
        QTest::addColumn<qsizetype>("read");
        // 566 + 457 + 1 = 1024, so a file of FileSize is read whole and the 20 MiB one is cut.
        const qsizetype reach = TitleOffset + MaxTitleLength + 1;
        QTest::newRow("short file") << qsizetype(100) << qsizetype(100);
        QTest::newRow("a situation's size") << FileSize << reach;
        QTest::newRow("20 MiB") << qsizetype(20 << 20) << reach;
    }

    void readingStopsWhereTheTitleMustHaveEnded()
    {
        QFETCH(qsizetype, fileSize);
        QFETCH(qsizetype, read);
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("trip.STN"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the length matters to this test, so no content is written.
        QVERIFY(file.resize(fileSize));
        file.close();
        const std::optional<QByteArray> bytes = readTitleBytes(path);
        QVERIFY(bytes);
        QCOMPARE(bytes->size(), read);
    }

    void aFileThatCannotBeOpenedSaysWhy()
    {
        const QTemporaryDir folder;
        QString error;
        // The folder is newly made and empty, so opening this name must fail.
        QVERIFY(!readTitleBytes(folder.filePath(QStringLiteral("missing.STN")), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSituationFile)
#include "test_situationfile.moc"
