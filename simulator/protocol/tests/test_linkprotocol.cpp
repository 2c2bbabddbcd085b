// SPDX-License-Identifier: GPL-3.0-or-later
// The link's byte layout as written down for both sides, and the endpoint rule:
// which names are taken and which directories are trusted.

#include "LinkEndpoint.h"
#include "LinkProtocol.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Checks the frame codec against literal bytes and the endpoint rule against real directories on
// disk. The codec tests compare with fixed hex strings, so an encoder and decoder that changed
// together would still be caught. The endpoint tests steer resolveEndpoint through the process
// environment, which outlives a single test, so each of them sets the runtime directory and sets
// or clears the name variable before its first call. The slots ending in `_data` supply the rows
// for the slot of the same name.
class TestLinkProtocol : public QObject
{
    Q_OBJECT
private slots:
    void requestBytesAreLittleEndian();
    void replyBytesAreLittleEndian();
    void endpointNames_data();
    void endpointNames();
    void endpointLivesInAPrivateDirectory();
    void missingRuntimeDirectoryFallsBackToTmp();
    void untrustedDirectoriesAreRefused_data();
    void untrustedDirectoriesAreRefused();

private:
    // Used by endpointLivesInAPrivateDirectory alone; the directory and what was made in it are
    // removed when the test object is destroyed.
    QTemporaryDir m_runtime;
};

// The sequence has four different bytes, so any swap shows: 0x01020304 must appear as 04 03 02 01.
void TestLinkProtocol::requestBytesAreLittleEndian()
{
    simlink::Request request;
    request.operation = simlink::Operation::Write;
    request.sequence = 0x01020304;
    request.offset = 0x0D52;
    request.length = 6;
    const simlink::Header header = simlink::encodeRequest(request);
    // The size is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(header.data()), qsizetype(header.size())),
             QByteArray::fromHex("564c0103"
                                 "04030201"
                                 "520d0000"
                                 "06000000"));
    const simlink::Request back = simlink::decodeRequest(header.data());
    QCOMPARE(back.operation, request.operation);
    QCOMPARE(back.sequence, request.sequence);
    QCOMPARE(back.offset, request.offset);
    QCOMPARE(back.length, request.length);
}

// Goes the other way round, from bytes to struct and back. The all-ones sequence shows that high
// bits survive the shifts, and 00 00 01 00 reads as 0x00010000, which is 65536.
void TestLinkProtocol::replyBytesAreLittleEndian()
{
    const QByteArray bytes = QByteArray::fromHex("564c0105"
                                                 "ffffffff"
                                                 "00000100"
                                                 "00000000");
    const simlink::Reply reply =
        simlink::decodeReply(reinterpret_cast<const std::uint8_t *>(bytes.constData()));
    QCOMPARE(reply.magic, simlink::FrameMagic);
    QCOMPARE(reply.version, simlink::ProtocolVersion);
    QCOMPARE(reply.status, simlink::Status::OutOfRange);
    QCOMPARE(reply.sequence, 0xFFFFFFFFu);
    QCOMPARE(reply.value, 65536u);
    const simlink::Header again = simlink::encodeReply(reply);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(again.data()), qsizetype(again.size())),
             bytes);
}

void TestLinkProtocol::endpointNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QByteArray("simlink") << true;
    QTest::newRow("with punctuation") << QByteArray("test-run_2.a") << true;
    // This row and the next sit on either side of the length limit.
    QTest::newRow("64 characters") << QByteArray(64, 'x') << true;
    QTest::newRow("65 characters") << QByteArray(65, 'x') << false;
    // Refused for its leading dot before the slash is even looked at; the absolute path below is
    // the row that depends on the slash being refused.
    QTest::newRow("a path") << QByteArray("../elsewhere") << false;
    QTest::newRow("absolute") << QByteArray("/tmp/socket") << false;
    QTest::newRow("hidden") << QByteArray(".simlink") << false;
    QTest::newRow("space") << QByteArray("sim link") << false;
}

void TestLinkProtocol::endpointNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    QCOMPARE(simlink::isValidEndpointName(name.toStdString()), valid);
}

// The steps build on each other: the directory must be missing for the first call, is made by the
// second, and is reused by the later ones.
void TestLinkProtocol::endpointLivesInAPrivateDirectory()
{
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    // Clears a name inherited from the shell or an earlier test, so that the default name is used.
    qunsetenv(simlink::EndpointVariable);
    const QString directory = QDir(m_runtime.path()).filePath(QStringLiteral("navoria"));

    // The connecting side does not create the directory, so this fails while it is missing. It has
    // to come before the call that creates it.
    QVERIFY(!simlink::resolveEndpoint(false).ok());
    const simlink::Endpoint served = simlink::resolveEndpoint(true);
    QVERIFY2(served.ok(), served.error.c_str());
    QCOMPARE(QString::fromStdString(served.path), directory + QStringLiteral("/simlink"));
    struct stat info = {};
    QCOMPARE(::lstat(QFile::encodeName(directory).constData(), &info), 0);
    // The mask drops the file type bits, leaving the permissions that mkdir was asked for.
    QCOMPARE(info.st_mode & 0777, 0700u);

    qputenv(simlink::EndpointVariable, "other-run");
    // Works without creating anything because the directory is left from the call above; only the
    // last part of the path changes.
    const simlink::Endpoint named = simlink::resolveEndpoint(false);
    QVERIFY(named.ok());
    QCOMPARE(QString::fromStdString(named.path), directory + QStringLiteral("/other-run"));

    // The name is checked before the directory, so this fails although the directory is in order.
    qputenv(simlink::EndpointVariable, "../escape");
    QVERIFY(!simlink::resolveEndpoint(true).ok());
}

// Uses the real /tmp, and the directory stays there afterwards. A later run finds it in place,
// which checkPrivate accepts as long as it is still private to this user.
void TestLinkProtocol::missingRuntimeDirectoryFallsBackToTmp()
{
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/run/user");
    qunsetenv(simlink::EndpointVariable);
    const simlink::Endpoint endpoint = simlink::resolveEndpoint(true);
    QVERIFY2(endpoint.ok(), endpoint.error.c_str());
    QCOMPARE(QString::fromStdString(endpoint.path),
             QStringLiteral("/tmp/navoria-%1/simlink").arg(::geteuid()));
}

void TestLinkProtocol::untrustedDirectoriesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("open to the group") << QStringLiteral("group");
    QTest::newRow("open to everyone") << QStringLiteral("world");
    QTest::newRow("symbolic link") << QStringLiteral("link");
    QTest::newRow("a file") << QStringLiteral("file");
}

void TestLinkProtocol::untrustedDirectoriesAreRefused()
{
    QFETCH(QString, kind);
    // A fresh runtime directory for each row, as every row puts something different at the same
    // `navoria` path.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qunsetenv(simlink::EndpointVariable);
    const QByteArray directory = QFile::encodeName(runtime.path() + QStringLiteral("/navoria"));
    QTemporaryDir linkTarget;

    if (kind == QStringLiteral("group") || kind == QStringLiteral("world")) {
        QCOMPARE(::mkdir(directory.constData(), 0700), 0);
        // A separate chmod is needed because mkdir's mode is cut by the umask: with 022, 0770
        // would become 0750 and 0777 would become 0755.
        QCOMPARE(::chmod(directory.constData(), kind == QStringLiteral("group") ? 0770 : 0777), 0);
    } else if (kind == QStringLiteral("link")) {
        // The target is itself private and owned by this user, so the link is the only reason left
        // to refuse it. The check uses lstat, which sees the link and not its target.
        QCOMPARE(::chmod(QFile::encodeName(linkTarget.path()).constData(), 0700), 0);
        QVERIFY(QFile::link(linkTarget.path(), QString::fromLocal8Bit(directory)));
    } else {
        QFile file(QString::fromLocal8Bit(directory));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Asking for creation must not help: mkdir reports EEXIST, and what is already there is then
    // judged as it stands, not repaired.
    QVERIFY(!simlink::resolveEndpoint(true).ok());
    QVERIFY(!simlink::resolveEndpoint(false).ok());
}

QTEST_GUILESS_MAIN(TestLinkProtocol)
#include "test_linkprotocol.moc"
