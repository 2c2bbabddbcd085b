// SPDX-License-Identifier: GPL-3.0-or-later
// The window client's failures: no simulator, and a simulator that never answers,
// both end in a bounded time as plain values.

#include "SimWindowsClient.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

using platform::SimWindowsClient;

class TestSimWindowsClient : public QObject
{
    Q_OBJECT

private slots:
    void noSimulatorFindsNothing()
    {
        QTemporaryDir dir;
        SimWindowsClient client(dir.filePath(QStringLiteral("absent")), 200);
        QCOMPARE(client.findWindow(std::nullopt, QStringLiteral("Microsoft Flight Simulator 98")),
                 0u);
        QVERIFY(!client.isMinimised(1));
        QCOMPARE(client.menuItemId(1, 0), -1);
        QVERIFY(!client.text(1));
        // Not running is not the same as not answering.
        QVERIFY(!client.silent());
    }

    void silentServerTimesOut()
    {
        QTemporaryDir dir;
        const QString endpoint = dir.filePath(QStringLiteral("silent"));
        QLocalServer server;
        QVERIFY(server.listen(endpoint));
        SimWindowsClient client(endpoint, 100);

        QVERIFY(!client.sendCommand(1, 1, 150));
        QCOMPARE(client.findWindow(QStringLiteral("#32770"), QString()), 0u);
    }

    void stoppedServerIsAskedNothingMoreUntilItAnswers()
    {
        QTemporaryDir dir;
        const QString endpoint = dir.filePath(QStringLiteral("stopped"));
        QLocalServer server;
        QVERIFY(server.listen(endpoint));
        SimWindowsClient client(endpoint, 100);

        // The server answers nothing while the client waits, as a stopped simulator.
        const QString title = QStringLiteral("Microsoft Flight Simulator 98");
        QCOMPARE(client.findWindow(std::nullopt, title), 0u);
        QVERIFY(client.silent());
        for (int question = 0; question < 10; ++question) {
            QVERIFY(!client.sendCommand(1, 1, 150));
            QCOMPARE(client.findWindow(std::nullopt, title), 0u);
        }

        // Only the first question reached it: no command waits to be carried out.
        QVERIFY(server.waitForNewConnection(1000));
        QLocalSocket *peer = server.nextPendingConnection();
        QTRY_VERIFY(peer->canReadLine());
        QVERIFY(peer->readLine().contains("find"));
        QVERIFY(!peer->waitForReadyRead(200));
        QVERIFY(!server.waitForNewConnection(200));

        // Its late answer shows that it runs again: the next question is sent.
        peer->write("{\"ok\":true,\"result\":7}\n");
        QVERIFY(peer->waitForBytesWritten(1000));
        QVERIFY(!client.sendCommand(1, 1, 100));
        QTRY_VERIFY(peer->canReadLine());
        QVERIFY(peer->readLine().contains("command"));
    }

    // Told by the link that the simulator is silent, the client sends no question
    // that could wait, only the one that tells whether it is back.
    void assumedSilenceAsksOnlyWhetherItIsBack()
    {
        QTemporaryDir dir;
        const QString endpoint = dir.filePath(QStringLiteral("assumed"));
        QLocalServer server;
        QVERIFY(server.listen(endpoint));
        SimWindowsClient client(endpoint, 5000);
        client.assumeSilent();
        QVERIFY(client.silent());
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!client.sendCommand(1, 1, 5000));
        // Far below the time-outs: it did not wait for an answer.
        QVERIFY(timer.elapsed() < 2500);

        QVERIFY(server.waitForNewConnection(1000));
        QLocalSocket *peer = server.nextPendingConnection();
        QTRY_VERIFY(peer->canReadLine());
        QVERIFY(peer->readLine().contains("find"));
        QVERIFY(!peer->canReadLine());
        peer->write("{\"ok\":true,\"result\":7}\n");
        QVERIFY(peer->waitForBytesWritten(1000));
        QVERIFY(!client.sendCommand(1, 1, 100));
        QTRY_VERIFY(peer->canReadLine());
        QVERIFY(peer->readLine().contains("command"));
    }
};

QTEST_GUILESS_MAIN(TestSimWindowsClient)
#include "test_simwindowsclient.moc"
