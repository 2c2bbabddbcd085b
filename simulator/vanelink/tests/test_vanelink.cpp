// SPDX-License-Identifier: GPL-3.0-or-later
// The comms library's seven routines, bound by name as the link control binds them,
// against the module served by the test host on a thread of its own.

#include "LinkEndpoint.h"
#include "ModuleTestHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtEndian>
#include <QTest>

#include <climits>
#include <thread>

namespace {

using NoArguments = qint16 (*)();
using ByteRead = qint16 (*)(qint32, qint32, void *);
using ByteWrite = qint16 (*)(qint32, qint32, const void *);
using DwordRead = qint16 (*)(qint32, qint32 *);
using DwordWrite = qint16 (*)(qint32, const qint32 *);
using ProblemText = qint32 (*)(char *, qint32);

// Generous: the library's own bound is well under a second; this only tells a
// slow failure from a hang.
constexpr qint64 HangGuardMs = 3000;
constexpr qint32 MapSize = FsVariableMapSize;

// The folder is a macro fixed when the test is built, so the libraries are found whatever the
// working directory is.
QString programFile(const char *name)
{
    return QDir(QStringLiteral(NAVORIA_PROGRAM_FOLDER)).filePath(QString::fromLatin1(name));
}

// The bytes of a value as the map is expected to hold them, whatever the byte order of the
// machine: 4711 is 0x1267 and gives 67 12 00 00.
QByteArray littleEndian(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

// The library and the host are loaded once in initTestCase(). init() and cleanup() then run around
// every test function and every data row, so each starts with a new endpoint name, a closed link
// and a stopped host. A test that needs the module calls serve() itself.
class TestVanelink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportsOnlyItsEntryPoints_data();
    void exportsOnlyItsEntryPoints();
    void notWorkingWithoutAModule();
    void openAndClose();
    void dwordsRoundTrip_data();
    void dwordsRoundTrip();
    void bytesRoundTrip_data();
    void bytesRoundTrip();
    void badTransfersAreRefused_data();
    void badTransfersAreRefused();
    void failsQuicklyWhenTheSimulatorIsGone();
    void failsQuicklyWhenTheSimulatorHangs();
    void silentSimulatorIsOnlyAskedWhetherItIsBack();
    void survivesASimulatorRestart();
    void severalThreadsShareTheLink();
    void failuresSayWhy();

private:
    // Asks the library for its text through the exported routine, so the tests see what a caller
    // would see. The buffer is zeroed and larger than the messages expected here.
    QString problem() const
    {
        QByteArray text(512, '\0');
        fsproblem(text.data(), qint32(text.size()));
        return QString::fromUtf8(text.constData());
    }

    // Only measures: it does not cut a hanging call short. The caller compares m_lastCallMs with
    // HangGuardMs afterwards, and the next guarded call overwrites it.
    template <typename F> auto withinHangGuard(F call)
    {
        QElapsedTimer timer;
        timer.start();
        const auto result = call();
        m_lastCallMs = timer.elapsed();
        return result;
    }
    void serve() { QCOMPARE(m_host->start(), 0); }

    QLibrary m_library{programFile("libvanelink.so")};
    NoArguments fsworking = nullptr;
    NoArguments startit = nullptr;
    NoArguments stopit = nullptr;
    ByteRead readxbytes = nullptr;
    ByteWrite writexbytes = nullptr;
    DwordRead readDWORD = nullptr;
    DwordWrite writeDWORD = nullptr;
    ProblemText fsproblem = nullptr;
    std::unique_ptr<ModuleTestHost> m_host;
    qint64 m_lastCallMs = 0;
};

void TestVanelink::initTestCase()
{
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    // decltype(routine) is a reference to the function pointer, so the reference is removed to get
    // a type that the resolved address can be cast to. A name that is not found gives null and
    // fails the QVERIFY around it.
    const auto bind = [this](auto &routine, const char *name) {
        routine =
            reinterpret_cast<std::remove_reference_t<decltype(routine)>>(m_library.resolve(name));
        return routine != nullptr;
    };
    QVERIFY(bind(fsworking, "fsworking"));
    QVERIFY(bind(startit, "startit"));
    QVERIFY(bind(stopit, "stopit"));
    QVERIFY(bind(readxbytes, "readxbytes"));
    QVERIFY(bind(writexbytes, "writexbytes"));
    QVERIFY(bind(readDWORD, "readDWORD"));
    QVERIFY(bind(writeDWORD, "writeDWORD"));
    QVERIFY(bind(fsproblem, "fsproblem"));

    // Loading happens once for all tests; starting and stopping the module is left to each test.
    m_host = std::make_unique<ModuleTestHost>(QStringLiteral(NAVORIA_PROGRAM_FOLDER));
    QCOMPARE(m_host->load(), QString());
}

void TestVanelink::init()
{
    // The process number keeps test programs running side by side apart, and the counter keeps the
    // rows within one program apart, so no test can reach the socket of another.
    static int run = 0;
    qputenv(simlink::EndpointVariable, "test-vanelink-" +
                                           QByteArray::number(QCoreApplication::applicationPid()) +
                                           "-" + QByteArray::number(++run));
    QVERIFY(simlink::resolveEndpoint(true).ok());
}

void TestVanelink::cleanup()
{
    // Thawing comes first because some tests end with the host frozen, failuresSayWhy() for one,
    // and a failed check can leave it so as well. stopit() then closes the library's side, and the
    // last call throws away recorded writes that the next test would otherwise count as its own.
    m_host->thaw();
    stopit();
    m_host->stop();
    m_host->takeWritten();
}

void TestVanelink::exportsOnlyItsEntryPoints_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    // The names must stand in sorted order, as they are compared with a sorted list. Capitals sort
    // before small letters, so readDWORD comes before readxbytes.
    QTest::newRow("vanelink") << programFile("libvanelink.so")
                              << QStringList{
                                     QStringLiteral("fsproblem"),  QStringLiteral("fsworking"),
                                     QStringLiteral("readDWORD"),  QStringLiteral("readxbytes"),
                                     QStringLiteral("startit"),    QStringLiteral("stopit"),
                                     QStringLiteral("writeDWORD"), QStringLiteral("writexbytes")};
    QTest::newRow("module") << programFile("FS6IPC.dll")
                            << QStringList{QStringLiteral("fsmodule_start"),
                                           QStringLiteral("fsmodule_stop"),
                                           QStringLiteral("fsmodule_version")};
}

void TestVanelink::exportsOnlyItsEntryPoints()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QProcess nm;
    // Lists the dynamic symbols that the file itself defines, leaving out those it takes from
    // other libraries. A helper exported by accident makes the comparison fail just as a missing
    // routine does.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), file});
    QVERIFY2(nm.waitForFinished(30000), "nm (binutils) did not run");
    QCOMPARE(nm.exitCode(), 0);
    QStringList exported;
    for (const QString &line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n')) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // A defined symbol is printed as address, type and name, so the name is the third field;
        // the empty piece after the last line break has no fields and is skipped.
        if (fields.size() == 3)
            exported << fields.at(2);
    }
    exported.sort();
    QCOMPARE(exported, names);
}

void TestVanelink::notWorkingWithoutAModule()
{
    // serve() has not been called, so nothing listens. The return values differ by routine:
    // fsworking() gives 2 when all is well, startit() and stopit() give 0, and the transfers give
    // 1 for success and 0 for failure.
    QVERIFY(withinHangGuard([&] { return fsworking(); }) != 2);
    QVERIFY(m_lastCallMs < HangGuardMs);
    QVERIFY(startit() != 0);
    qint32 value = 0;
    QCOMPARE(readDWORD(0x560, &value), 0);
    QCOMPARE(writeDWORD(0x560, &value), 0);
    char byte = 0;
    QCOMPARE(readxbytes(1, 0, &byte), 0);
    // Closing a link that never opened still counts as success.
    QCOMPARE(stopit(), 0);
}

void TestVanelink::openAndClose()
{
    serve();
    QCOMPARE(fsworking(), 2);
    QCOMPARE(startit(), 0);
    QCOMPARE(stopit(), 0);
    // Closing twice is allowed and reports success both times.
    QCOMPARE(stopit(), 0);
    // A call after closing opens the link again by itself.
    qint32 value = -1;
    // value starts at -1 so that the 0 compared below must have come from the read.
    QCOMPARE(readDWORD(0, &value), 1);
    QCOMPARE(value, 0);
}

void TestVanelink::dwordsRoundTrip_data()
{
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<qint32>("value");
    QTest::newRow("start of the map") << 0 << 0x12345678;
    QTest::newRow("latitude high half") << 0x564 << -3722874;
    QTest::newRow("most negative") << 0xB0C << INT_MIN;
    QTest::newRow("all bits") << 0x2BC << -1;
    // MapSize - 4 is the last offset at which four bytes still fit.
    QTest::newRow("end of the map") << MapSize - 4 << INT_MAX;
}

void TestVanelink::dwordsRoundTrip()
{
    QFETCH(qint32, offset);
    QFETCH(qint32, value);
    serve();
    QCOMPARE(writeDWORD(offset, &value), 1);
    // Looks at the map through the host and not through readDWORD(), so a byte-order mistake made
    // alike in both directions cannot cancel itself out.
    QCOMPARE(m_host->mapBytes(offset, 4), littleEndian(value));
    // Exactly one write of four bytes at this offset: a transfer that was split, repeated or
    // misplaced would show up here.
    QCOMPARE(m_host->takeWritten(), QList<ModuleTestHost::Written>({{quint32(offset), 4}}));

    // Flipping some bits makes the map differ from what was written, so the read has to fetch the
    // new content. For the first row 0x12345678 becomes 0x1D3B5977.
    m_host->setMapBytes(offset, littleEndian(value ^ 0x0F0F0F0F));
    qint32 read = 0;
    QCOMPARE(readDWORD(offset, &read), 1);
    QCOMPARE(read, value ^ 0x0F0F0F0F);
}

void TestVanelink::bytesRoundTrip_data()
{
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("one byte") << 0x36D << QByteArray::fromHex("01");
    QTest::newRow("two bytes") << 0xD5E << QByteArray::fromHex("00c0");
    QTest::newRow("three bytes") << 0x238 << QByteArray::fromHex("0c1e2d");
    QTest::newRow("six bytes") << 0xD52 << QByteArray::fromHex("a1b2c3d4e5f6");
    // 4096 bytes is the most that one transfer may carry; the refusals below include 4097.
    QTest::newRow("largest transfer") << 100 << QByteArray(4096, '\x5a');
    QTest::newRow("last byte") << MapSize - 1 << QByteArray::fromHex("ff");
}

void TestVanelink::bytesRoundTrip()
{
    QFETCH(qint32, offset);
    QFETCH(QByteArray, bytes);
    serve();
    // The byte routines take the count first and the offset second.
    QCOMPARE(writexbytes(qint32(bytes.size()), offset, bytes.constData()), 1);
    QCOMPARE(m_host->mapBytes(offset, bytes.size()), bytes);
    QCOMPARE(m_host->takeWritten(),
             QList<ModuleTestHost::Written>({{quint32(offset), quint32(bytes.size())}}));

    QByteArray read(bytes.size(), '\0');
    QCOMPARE(readxbytes(qint32(read.size()), offset, read.data()), 1);
    QCOMPARE(read, bytes);
}

void TestVanelink::badTransfersAreRefused_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<bool>("noBuffer");
    // Four bytes from MapSize - 3 would end one byte past the map.
    QTest::newRow("past the end") << 4 << MapSize - 3 << false;
    QTest::newRow("beyond the map") << 1 << MapSize << false;
    // Offset plus count does not fit a qint32 here, so a bounds check that simply added the two
    // could be fooled by the overflow.
    QTest::newRow("largest offset") << 2 << INT_MAX << false;
    // Taken as unsigned, -4 is 4294967292, and adding the count of 4 wraps round to 0, which would
    // look like a valid end.
    QTest::newRow("negative offset") << 4 << -4 << false;
    QTest::newRow("no bytes") << 0 << 0 << false;
    QTest::newRow("negative count") << -1 << 0 << false;
    QTest::newRow("too many bytes") << 4097 << 0 << false;
    QTest::newRow("no buffer") << 4 << 0 << true;
}

void TestVanelink::badTransfersAreRefused()
{
    QFETCH(qint32, count);
    QFETCH(qint32, offset);
    QFETCH(bool, noBuffer);
    serve();
    // Larger than the biggest count tried, and filled with a pattern so that any byte a refused
    // read stores can be seen.
    QByteArray buffer(8192, '\x77');
    void *at = noBuffer ? nullptr : buffer.data();
    // The last bytes of the map are kept for comparison, to catch a write past the end that was
    // carried out in part.
    const QByteArray tail = m_host->mapBytes(MapSize - 16, 16);

    QVERIFY(readxbytes(count, offset, at) != 1);
    QVERIFY(writexbytes(count, offset, at) != 1);
    // The DWORD routines always move four bytes, so only the rows with that count describe the
    // same bad transfer for them.
    if (count == 4) {
        QVERIFY(readDWORD(offset, static_cast<qint32 *>(at)) != 1);
        QVERIFY(writeDWORD(offset, static_cast<const qint32 *>(at)) != 1);
    }
    QCOMPARE(buffer, QByteArray(8192, '\x77'));
    QCOMPARE(m_host->mapBytes(MapSize - 16, 16), tail);
    QVERIFY(m_host->takeWritten().isEmpty());
    // A refusal leaves the link usable.
    qint32 value = 0;
    QCOMPARE(readDWORD(0, &value), 1);
}

void TestVanelink::failsQuicklyWhenTheSimulatorIsGone()
{
    serve();
    qint32 value = 0;
    // Opens the connection that is about to go dead, so the next call starts from a link that
    // worked a moment ago.
    QCOMPARE(readDWORD(0x560, &value), 1);
    m_host->stop();

    QCOMPARE(withinHangGuard([&] { return readDWORD(0x560, &value); }), 0);
    QVERIFY(m_lastCallMs < HangGuardMs);
    QVERIFY(withinHangGuard([&] { return fsworking(); }) != 2);
    QVERIFY(m_lastCallMs < HangGuardMs);

    // The next call after the simulator is back finds it again.
    serve();
    // Must succeed at the first try: a connection that is gone or refused fails at once and does
    // not count as silence, so no hello has to be answered first.
    QCOMPARE(readDWORD(0x560, &value), 1);
    QCOMPARE(fsworking(), 2);
}

void TestVanelink::failsQuicklyWhenTheSimulatorHangs()
{
    serve();
    QCOMPARE(startit(), 0);
    m_host->freeze();

    // The connection stays open but nobody answers, so this call runs into its time limit.
    // fsworking() then meets a simulator already counted as silent.
    qint32 value = 0;
    QCOMPARE(withinHangGuard([&] { return readDWORD(0x560, &value); }), 0);
    QVERIFY(m_lastCallMs < HangGuardMs);
    QVERIFY(withinHangGuard([&] { return fsworking(); }) != 2);
    QVERIFY(m_lastCallMs < HangGuardMs);

    m_host->thaw();
    // Set through the host while value is still 0, so reading 4711 shows that the answer comes
    // from the map as it is now.
    m_host->setMapBytes(0x560, littleEndian(4711));
    // The call that finds it back may be the one after the first look.
    QTRY_COMPARE(readDWORD(0x560, &value), qint16(1));
    QCOMPARE(value, 4711);
}

void TestVanelink::silentSimulatorIsOnlyAskedWhetherItIsBack()
{
    serve();
    QCOMPARE(startit(), 0);
    // Clears the record so that the count at the end covers only the writes made below.
    m_host->takeWritten();
    m_host->freeze();

    // The first write runs out of time; the calls after it must not reach the
    // stopped simulator at all, or it would carry them out when it runs again.
    const qint32 first = 11;
    const qint32 later = 22;
    QCOMPARE(writeDWORD(0x1000, &first), 0);
    for (int call = 0; call < 20; ++call)
        QCOMPARE(writeDWORD(0x1000, &later), 0);
    QVERIFY(fsworking() != 2);

    m_host->thaw();
    // Back by itself, with no new start of the link.
    qint32 value = 0;
    // Repeated until it succeeds, as the first call after the thaw may only send the hello or find
    // its reply not yet there.
    QTRY_COMPARE(readDWORD(0x1000, &value), qint16(1));
    // The first write had already been sent when it ran out of time, so the host may still carry
    // it out: 11 or the old content are both fine, but 22 would mean that a refused call got
    // through.
    QVERIFY(value != later);
    QVERIFY(m_host->takeWritten().size() <= 1);
    QCOMPARE(writeDWORD(0x1000, &later), 1);
    QCOMPARE(readDWORD(0x1000, &value), 1);
    QCOMPARE(value, later);
}

void TestVanelink::survivesASimulatorRestart()
{
    serve();
    QCOMPARE(startit(), 0);
    m_host->stop();
    // Serves on the same endpoint name, since init() changes it only between tests.
    serve();
    // The connection kept from before the restart is dead; the call must not fail
    // because of it.
    qint32 value = 0;
    QCOMPARE(readDWORD(0, &value), 1);
}

void TestVanelink::severalThreadsShareTheLink()
{
    serve();
    constexpr int Threads = 4;
    constexpr int Rounds = 100;
    std::array<int, Threads> failures{};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (qint32 round = 0; round < Rounds; ++round) {
                // Each thread has its own four bytes and its own range of values: thread 2 in
                // round 5 writes 2005 at 0x1008. An answer handed to the wrong thread therefore
                // shows as a mismatch.
                const qint32 offset = 0x1000 + 4 * t;
                const qint32 written = t * 1000 + round;
                qint32 read = -1;
                if (writeDWORD(offset, &written) != 1 || readDWORD(offset, &read) != 1 ||
                    read != written)
                    ++failures[t];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures, (std::array<int, Threads>{}));
}

void TestVanelink::failuresSayWhy()
{
    const QString socket = QString::fromStdString(simlink::resolveEndpoint(false).path);
    // Nothing listens yet, so the reason must be the failed connect, naming the very path that the
    // endpoint resolves to.
    QVERIFY(fsworking() != 2);
    QVERIFY2(problem().contains(socket + QStringLiteral(" cannot be opened")),
             qPrintable(problem()));

    serve();
    QCOMPARE(fsworking(), 2);
    // A successful call leaves no reason behind from the failed one before it.
    QCOMPARE(problem(), QString());

    m_host->freeze();
    QVERIFY(fsworking() != 2);
    QVERIFY2(problem().contains(QStringLiteral("did not answer")), qPrintable(problem()));
    // The first call after the freeze waited and timed out; this one is turned away without
    // waiting and has a different reason to give.
    QVERIFY(fsworking() != 2);
    QVERIFY2(problem().contains(QStringLiteral("has not answered")), qPrintable(problem()));

    // A short buffer gets the start of the reason, ended, and the whole length.
    char four[4] = {'x', 'x', 'x', 'x'};
    // The return value is the length of the whole text in bytes, without the closing zero, so a
    // caller can tell that its buffer was too small. Four bytes hold three of the text and the
    // zero.
    QCOMPARE(fsproblem(four, 4), qint32(problem().toUtf8().size()));
    QCOMPARE(QByteArray(four, 4), problem().toUtf8().left(3) + '\0');
}

QTEST_GUILESS_MAIN(TestVanelink)
#include "test_vanelink.moc"
