// SPDX-License-Identifier: GPL-3.0-or-later
// The module as a server, spoken to frame by frame: well-formed requests, hostile
// and malformed frames, several clients, and where and how it listens.

#include "LinkEndpoint.h"
#include "LinkProtocol.h"
#include "ModuleTestHost.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

#include <optional>

using simlink::Operation;
using simlink::Request;
using simlink::Status;

namespace {

// Drives the loaded module through a real local socket and checks both the reply frames and the
// map behind them. One host is loaded for the whole run; before each test or data row a new
// endpoint name is put in the environment, and afterwards the server is stopped. Tests start the
// server themselves, so some can first arrange a refusal or a file at the path. RawClient sends
// arbitrary bytes, which lets the tests break the protocol on purpose. The map is not reset
// between tests, so what one test writes is still there for the next.
constexpr int WaitMs = 5000;

// Nothing ties the payload to the length in the header, so a test can make the two disagree.
QByteArray frame(const Request &request, const QByteArray &payload = {})
{
    const simlink::Header header = simlink::encodeRequest(request);
    return QByteArray(reinterpret_cast<const char *>(header.data()), qsizetype(header.size())) +
           payload;
}

Request request(Operation operation, quint32 offset, quint32 length, quint32 sequence = 7)
{
    Request r;
    r.operation = operation;
    r.offset = offset;
    r.length = length;
    r.sequence = sequence;
    return r;
}

// A client that speaks raw frames with blocking, bounded waits.
class RawClient
{
public:
    // A failed connection is not reported here; it shows in connected() or as a missing reply.
    explicit RawClient(const QString &path)
    {
        m_socket.connectToServer(path);
        m_socket.waitForConnected(WaitMs);
    }
    bool connected() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(WaitMs);
    }
    // Empty when the header or the announced data does not arrive in full, so a test checks the
    // result before using it. The data is read even if the caller does not want it, which leaves
    // the stream at the next reply.
    std::optional<simlink::Reply> reply(QByteArray *payload = nullptr)
    {
        const QByteArray header = take(simlink::HeaderSize);
        if (header.size() != qsizetype(simlink::HeaderSize))
            return std::nullopt;
        const simlink::Reply r =
            simlink::decodeReply(reinterpret_cast<const std::uint8_t *>(header.constData()));
        const QByteArray data = take(r.length);
        if (data.size() != qsizetype(r.length))
            return std::nullopt;
        if (payload)
            *payload = data;
        return r;
    }
    bool closedByServer()
    {
        // The state is looked at first because waiting for a disconnect fails on a socket that is
        // already unconnected.
        return m_socket.state() == QLocalSocket::UnconnectedState ||
               m_socket.waitForDisconnected(WaitMs);
    }
    QLocalSocket &socket() { return m_socket; }

private:
    QByteArray take(qsizetype size)
    {
        // Each pass may bring only part of the data, so the limit applies to each wait and not to
        // the whole. After a timeout or a close the read below returns fewer bytes than asked for,
        // which reply() detects.
        while (m_socket.bytesAvailable() < size && m_socket.waitForReadyRead(WaitMs)) {
        }
        return m_socket.read(size);
    }
    QLocalSocket m_socket;
};

} // namespace

class TestLinkServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void helloAnswersWorking();
    void readsAndWritesTheMap();
    void malformedFramesGetAnErrorAndAClose_data();
    void malformedFramesGetAnErrorAndAClose();
    void outOfRangeIsRefusedAndTheConnectionGoesOn_data();
    void outOfRangeIsRefusedAndTheConnectionGoesOn();
    void truncatedFramesAreDroppedWhileOthersAreServed();
    void pipelinedRequestsAreAnsweredInOrder();
    void randomFramesNeverUpsetTheServer();
    void severalClientsAtOnce();
    void socketIsForThisUserOnly();
    void startRefusals();
    void liveServerIsNotTakenOver();
    void staleSocketFileIsReplaced();

private:
    void serve();
    QString m_path;
    std::unique_ptr<ModuleTestHost> m_host;
};

void TestLinkServer::initTestCase()
{
    // Loading happens once, while starting and stopping is repeated for each test on the same
    // library.
    m_host = std::make_unique<ModuleTestHost>(QStringLiteral(NAVORIA_PROGRAM_FOLDER));
    QCOMPARE(m_host->load(), QString());
}

void TestLinkServer::init()
{
    static int run = 0;
    // The process id separates runs going on at the same time, and the counter separates tests
    // within a run, so no test meets a socket file left by another.
    const QByteArray name = "test-linkserver-" +
                            QByteArray::number(QCoreApplication::applicationPid()) + "-" +
                            QByteArray::number(++run);
    qputenv(simlink::EndpointVariable, name);
    const simlink::Endpoint endpoint = simlink::resolveEndpoint(true);
    QVERIFY2(endpoint.ok(), endpoint.error.c_str());
    m_path = QString::fromStdString(endpoint.path);
}

void TestLinkServer::cleanup()
{
    m_host->stop();
    // Drains the recorded writes, so that tests expecting none do not see those of an earlier
    // test.
    m_host->takeWritten();
}

void TestLinkServer::serve()
{
    QCOMPARE(m_host->start(), 0);
}

void TestLinkServer::helloAnswersWorking()
{
    serve();
    RawClient client(m_path);
    QVERIFY(client.connected());
    // Sequence 41 differs from the helper's default of 7, so the comparison below shows that the
    // reply echoes this request.
    client.send(frame(request(Operation::Hello, 0, 0, 41)));
    const auto reply = client.reply();
    QVERIFY(reply);
    QCOMPARE(reply->status, Status::Ok);
    QCOMPARE(reply->sequence, 41u);
    QCOMPARE(reply->value, simlink::SimulatorWorking);
    QCOMPARE(reply->version, simlink::ProtocolVersion);
}

void TestLinkServer::readsAndWritesTheMap()
{
    serve();
    m_host->setMapBytes(0x560, QByteArray::fromHex("0102030405060708"));
    RawClient client(m_path);

    QByteArray data;
    // The bytes were set from 0x560, so reading 4 from 0x562 skips 01 and 02 and yields 03 to 06.
    client.send(frame(request(Operation::Read, 0x562, 4)));
    auto reply = client.reply(&data);
    QVERIFY(reply);
    QCOMPARE(reply->status, Status::Ok);
    // The value of a read reply carries the size of the map, not the number of bytes read.
    QCOMPARE(reply->value, quint32(FsVariableMapSize));
    QCOMPARE(data, QByteArray::fromHex("03040506"));

    // The last bytes of the map are as reachable as the first.
    const QByteArray tail = QByteArray::fromHex("a1b2c3");
    // Offset size - 3 with length 3 ends exactly at the end of the map, the last position a write
    // of this length may have.
    client.send(frame(request(Operation::Write, FsVariableMapSize - 3, 3), tail));
    reply = client.reply();
    QVERIFY(reply);
    QCOMPARE(reply->status, Status::Ok);
    QCOMPARE(m_host->mapBytes(FsVariableMapSize - 3, 3), tail);
    // The host hears of the write once, with the client's own offset and length.
    QCOMPARE(m_host->takeWritten(), QList<ModuleTestHost::Written>({{FsVariableMapSize - 3, 3}}));

    // The longest read allowed; one byte more is covered as a bad length for writes below.
    client.send(frame(request(Operation::Read, 0, simlink::MaxTransfer)));
    reply = client.reply(&data);
    QVERIFY(reply);
    QCOMPARE(data, m_host->mapBytes(0, simlink::MaxTransfer));
}

void TestLinkServer::malformedFramesGetAnErrorAndAClose_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Status>("status");

    Request badMagic = request(Operation::Hello, 0, 0);
    badMagic.magic = 0x1234;
    Request badVersion = request(Operation::Read, 0, 4);
    badVersion.version = 2;
    // The cast gives an operation outside the enumeration, as a client can put any byte into the
    // header.
    const Request unknown = request(static_cast<Operation>(9), 0, 4);

    QTest::newRow("bad magic") << frame(badMagic) << Status::BadMagic;
    QTest::newRow("bad version") << frame(badVersion) << Status::BadVersion;
    QTest::newRow("unknown operation") << frame(unknown) << Status::UnknownOperation;
    QTest::newRow("empty read") << frame(request(Operation::Read, 0, 0)) << Status::BadLength;
    // The length is refused for its size before the range is considered, so the expected status is
    // BadLength and not OutOfRange.
    QTest::newRow("huge read") << frame(request(Operation::Read, 0, 0xFFFFFFFFu))
                               << Status::BadLength;
    // Only 64 bytes follow the header, far fewer than announced; the error must come from the
    // header alone, without waiting for the rest.
    QTest::newRow("huge write") << frame(request(Operation::Write, 0, simlink::MaxTransfer + 1),
                                         QByteArray(64, 'x'))
                                << Status::BadLength;
    QTest::newRow("hello with a length")
        << frame(request(Operation::Hello, 0, 4)) << Status::BadLength;
}

void TestLinkServer::malformedFramesGetAnErrorAndAClose()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Status, status);
    serve();
    // Compared with a copy instead of zeros, because the map keeps what earlier tests wrote.
    const QByteArray before = m_host->mapBytes(0, 64);

    RawClient hostile(m_path);
    hostile.send(bytes);
    const auto reply = hostile.reply();
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    QCOMPARE(reply->length, 0u);
    // The error reply has to arrive before the close, which is why it is read first.
    QVERIFY(hostile.closedByServer());

    QCOMPARE(m_host->mapBytes(0, 64), before);
    QVERIFY(m_host->takeWritten().isEmpty());
    // A new client shows that only the offending connection ended and the server still accepts
    // others.
    RawClient next(m_path);
    next.send(frame(request(Operation::Hello, 0, 0)));
    QCOMPARE(next.reply()->status, Status::Ok);
}

void TestLinkServer::outOfRangeIsRefusedAndTheConnectionGoesOn_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Starts on the last valid byte and asks for one more, the smallest possible overrun.
    QTest::newRow("read past the end") << frame(request(Operation::Read, FsVariableMapSize - 1, 2));
    // In 32 bits 0xFFFFFFFE + 4 wraps to 2, so a check that merely added offset and length would
    // find the request inside the map.
    QTest::newRow("read wrapping round") << frame(request(Operation::Read, 0xFFFFFFFEu, 4));
    // The length is the largest allowed, so only the range can be the reason for refusal.
    QTest::newRow("large read past the end")
        << frame(request(Operation::Read, FsVariableMapSize - 100, simlink::MaxTransfer));
    // An offset equal to the map size is the first one outside it.
    QTest::newRow("write past the end")
        << frame(request(Operation::Write, FsVariableMapSize, 1), QByteArray(1, 'x'));
    // The sum wraps to 4 here, so a careless check would let the write through.
    QTest::newRow("write wrapping round")
        << frame(request(Operation::Write, 0xFFFFFFFCu, 8), QByteArray(8, 'x'));
}

void TestLinkServer::outOfRangeIsRefusedAndTheConnectionGoesOn()
{
    QFETCH(QByteArray, bytes);
    serve();
    // Both ends are saved because a write that wrapped or overran would show up there first.
    const QByteArray head = m_host->mapBytes(0, 16);
    const QByteArray tail = m_host->mapBytes(FsVariableMapSize - 16, 16);

    RawClient client(m_path);
    client.send(bytes);
    const auto refused = client.reply();
    QVERIFY(refused);
    QCOMPARE(refused->status, Status::OutOfRange);
    QCOMPARE(refused->length, 0u);

    // A refused write's payload was consumed, so the next frame is read as a frame.
    client.send(frame(request(Operation::Hello, 0, 0, 99)));
    const auto hello = client.reply();
    QVERIFY(hello);
    QCOMPARE(hello->status, Status::Ok);
    QCOMPARE(hello->sequence, 99u);
    QCOMPARE(m_host->mapBytes(0, 16), head);
    QCOMPARE(m_host->mapBytes(FsVariableMapSize - 16, 16), tail);
    QVERIFY(m_host->takeWritten().isEmpty());
}

void TestLinkServer::truncatedFramesAreDroppedWhileOthersAreServed()
{
    serve();
    RawClient halfHeader(m_path);
    // No more bytes follow from either client, so their frames stay incomplete and the server's
    // stall timer has to end them.
    halfHeader.send(frame(request(Operation::Read, 0, 4)).left(7));
    RawClient halfPayload(m_path);
    halfPayload.send(frame(request(Operation::Write, 0, 8), QByteArray(8, 'z')).left(19));

    RawClient other(m_path);
    other.send(frame(request(Operation::Hello, 0, 0)));
    QCOMPARE(other.reply()->status, Status::Ok);

    // The server gives up on a partial frame after 2000 ms, well within the 5000 ms this waits.
    QVERIFY(halfHeader.closedByServer());
    QVERIFY(halfPayload.closedByServer());
    // Relies on no earlier test having written to these bytes. Test functions run in the order
    // they are declared, and the random frames, which may write here, come later.
    QCOMPARE(m_host->mapBytes(0, 8), QByteArray(8, '\0'));
    QVERIFY(m_host->takeWritten().isEmpty());
}

void TestLinkServer::pipelinedRequestsAreAnsweredInOrder()
{
    serve();
    RawClient client(m_path);
    // Both frames go out in one write, so the server can find the second behind the first in its
    // buffer. The read returns the bytes just written only if the frames are served in order.
    client.send(frame(request(Operation::Write, 200, 2, 1), QByteArray::fromHex("beef")) +
                frame(request(Operation::Read, 200, 2, 2)));
    QByteArray data;
    const auto first = client.reply();
    const auto second = client.reply(&data);
    QVERIFY(first && second);
    QCOMPARE(first->sequence, 1u);
    QCOMPARE(second->sequence, 2u);
    QCOMPARE(data, QByteArray::fromHex("beef"));
}

void TestLinkServer::randomFramesNeverUpsetTheServer()
{
    serve();
    // The fixed seed produces the same frames on every run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    // Gives values from edge - 8 to edge + 7. For edge 0 the lower half wraps to the top of the
    // 32-bit range, from 0xFFFFFFF8.
    const auto near = [&](quint32 edge) { return edge - 8 + random.bounded(16u); };
    std::unique_ptr<RawClient> client;
    for (int i = 0; i < 300; ++i) {
        // Malformed frames make the server hang up, so a new client takes over once the old one
        // has noticed.
        if (!client || !client->connected())
            client = std::make_unique<RawClient>(m_path);
        Request r;
        // Three times in four the field is valid, so that many frames get past the first checks
        // and exercise the later ones.
        r.magic = random.bounded(4) ? simlink::FrameMagic : quint16(random.generate());
        r.version = random.bounded(4) ? simlink::ProtocolVersion : quint8(random.generate());
        // Values 0 to 4 mix known operations with unknown ones.
        r.operation = static_cast<Operation>(random.bounded(5));
        const quint32 edges[] = {0u, quint32(FsVariableMapSize), 0xFFFFFFFFu, 8u};
        r.offset = near(edges[random.bounded(4)]);
        // The remainder keeps lengths below 8192: an edge of 0xFFFFFFFF gives 8183 to 8191, or 0
        // to 6 after wrapping.
        r.length = near(edges[random.bounded(4)]) % 8192;
        // The payload size is chosen apart from the length field, so surplus bytes are read by the
        // server as the next header.
        QByteArray payload(random.bounded(6000), '\0');
        // Fills whole 4-byte words only: of 10 bytes the first 8 become random and the last 2 stay
        // zero.
        random.fillRange(reinterpret_cast<quint32 *>(payload.data()), payload.size() / 4);
        client->send(frame(r, payload));
    }
    // The replies to the random frames are not examined; what counts is that the server still
    // answers a proper request.
    RawClient last(m_path);
    last.send(frame(request(Operation::Hello, 0, 0)));
    const auto reply = last.reply();
    QVERIFY(reply);
    QCOMPARE(reply->status, Status::Ok);
}

void TestLinkServer::severalClientsAtOnce()
{
    serve();
    constexpr int Clients = 8;
    std::vector<std::unique_ptr<RawClient>> clients;
    // All clients connect before the first one sends, so the sessions really exist side by side; 8
    // stays below the server's limit of 32.
    for (int i = 0; i < Clients; ++i)
        clients.push_back(std::make_unique<RawClient>(m_path));
    for (int i = 0; i < Clients; ++i) {
        const QByteArray word(4, char('a' + i));
        // The words lie next to each other without overlapping: client 0 writes at 1000 and client
        // 7 at 1028. The index doubles as the sequence, so a reply sent to the wrong client would
        // be noticed.
        clients[i]->send(frame(request(Operation::Write, 1000 + 4 * i, 4, i), word));
    }
    for (int i = 0; i < Clients; ++i) {
        const auto reply = clients[i]->reply();
        QVERIFY(reply);
        QCOMPARE(reply->status, Status::Ok);
        QCOMPARE(reply->sequence, quint32(i));
    }
    QByteArray all;
    // Sent after every write has been answered, so the 32 bytes must hold the words of all
    // clients.
    clients.front()->send(frame(request(Operation::Read, 1000, 4 * Clients)));
    QVERIFY(clients.front()->reply(&all));
    QCOMPARE(all, QByteArray("aaaabbbbccccddddeeeeffffgggghhhh"));
}

void TestLinkServer::socketIsForThisUserOnly()
{
    serve();
    struct stat socketInfo = {};
    // lstat does not follow a symbolic link, so the path itself has to be the socket.
    QCOMPARE(lstat(QFile::encodeName(m_path).constData(), &socketInfo), 0);
    QVERIFY(S_ISSOCK(socketInfo.st_mode));
    QCOMPARE(socketInfo.st_mode & (S_IRWXG | S_IRWXO), 0u);
    struct stat directoryInfo = {};
    QCOMPARE(lstat(QFile::encodeName(QFileInfo(m_path).path()).constData(), &directoryInfo), 0);
    // The directory is compared exactly: full access for its owner and none for anybody else.
    QCOMPARE(directoryInfo.st_mode & 0777, 0700u);
    QCOMPARE(directoryInfo.st_uid, geteuid());
}

void TestLinkServer::startRefusals()
{
    // The numbers in this test are the module's StartResult values; 3 is NoMap.
    QCOMPARE(m_host->startWithoutMap(), 3);

    // A name that climbs out of the directory must not resolve, which the module reports as
    // NoEndpoint.
    qputenv(simlink::EndpointVariable, "../elsewhere");
    QCOMPARE(m_host->start(), 4);

    // Puts back the name init() chose, so the server starts at m_path again.
    qputenv(simlink::EndpointVariable, QFileInfo(m_path).fileName().toLocal8Bit());
    serve();
    // The refused second start leaves the first server running, and cleanup() still stops it.
    QCOMPARE(m_host->start(), 2);
}

void TestLinkServer::liveServerIsNotTakenOver()
{
    QLocalServer other;
    QVERIFY(other.listen(m_path));
    // The module's probe succeeds although this thread accepts nothing meanwhile, because the
    // system completes a connection as soon as it is queued on a listening socket.
    QCOMPARE(m_host->start(), 5);
    QVERIFY(QFileInfo::exists(m_path));
    QLocalSocket probe;
    // The refusal must leave the other server reachable, so its file has to be present and lead to
    // a listener.
    probe.connectToServer(m_path);
    QVERIFY(probe.waitForConnected(WaitMs));
    QVERIFY(other.waitForNewConnection(WaitMs));
}

void TestLinkServer::staleSocketFileIsReplaced()
{
    // A socket file that nobody serves, as a simulator that died leaves behind. A
    // closing server removes its file, so the file is moved aside and back.
    {
        QLocalServer crashed;
        QVERIFY(crashed.listen(m_path));
        // Renamed while the server is still listening, so its closing at the end of this block
        // finds no file to remove at the old path.
        QVERIFY(::rename(QFile::encodeName(m_path).constData(),
                         QFile::encodeName(m_path + QStringLiteral(".keep")).constData()) == 0);
    }
    QVERIFY(::rename(QFile::encodeName(m_path + QStringLiteral(".keep")).constData(),
                     QFile::encodeName(m_path).constData()) == 0);
    // The module finds the file, gets no answer from it, removes it and listens in its place.
    serve();
    RawClient client(m_path);
    client.send(frame(request(Operation::Hello, 0, 0)));
    QCOMPARE(client.reply()->status, Status::Ok);
}

// Supplies the QCoreApplication that the module's start requires, without needing a display.
QTEST_GUILESS_MAIN(TestLinkServer)
#include "test_linkserver.moc"
