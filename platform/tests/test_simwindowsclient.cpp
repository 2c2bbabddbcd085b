// SPDX-License-Identifier: GPL-3.0-or-later
// The window client's failures: no simulator, and a simulator that never answers,
// both end in a bounded time as plain values.

#include "SimWindowsClient.h"

#include <QLocalServer>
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
};

QTEST_GUILESS_MAIN(TestSimWindowsClient)
#include "test_simwindowsclient.moc"
