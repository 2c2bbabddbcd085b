// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 key state against a real X server: keys pressed on the display (by
// xdotool, as a keyboard would) read as down, released keys as up, and a display
// that cannot be opened says so.

#include "X11KeyState.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>

using platform::Key;

namespace {

// Drives a live X display by running xdotool and compares what X11KeyState reports. One test holds
// keys down between two calls and checks a reading taken in between; another waits for a key press
// to arrive through the change descriptor. Both need a reachable display, while the last test
// needs one that cannot be opened. The helper blocks until xdotool exits and reports success only
// for exit code 0.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

class TestX11KeyState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, including the test that does not use
        // xdotool.
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed (Debian package xdotool)");
    }

    void readsKeysHeldOnTheDisplay_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QList<int>>("down");
        const auto keys = [](std::initializer_list<Key> list) {
            QList<int> out;
            for (Key key : list)
                out << static_cast<int>(key);
            return out;
        };
        QTest::newRow("left shift and F1") << "shift+F1" << keys({Key::Shift, Key::F1});
        // Left and right shift are expected to read as the same Key::Shift.
        QTest::newRow("right shift and escape")
            << "Shift_R+Escape" << keys({Key::Shift, Key::Escape});
        QTest::newRow("shift, alt and a letter")
            << "shift+alt+u" << keys({Key::Shift, Key::Alt, Key::U});
        QTest::newRow("F12 alone") << "F12" << keys({Key::F12});
    }

    void readsKeysHeldOnTheDisplay()
    {
        QFETCH(QString, held);
        QFETCH(QList<int>, down);
        platform::X11KeyState keys;
        QVERIFY2(keys.available(), qPrintable(keys.unavailableReason()));
        // A key already held on the display would spoil the exact comparison below.
        QVERIFY(keys.downKeys().none());

        QVERIFY(xdotool({QStringLiteral("keydown"), held}));
        // The reading is kept and the keys released before anything is compared, so a wrong
        // reading does not leave keys held on the display.
        const platform::DownKeys reading = keys.downKeys();
        QVERIFY(xdotool({QStringLiteral("keyup"), held}));
        platform::DownKeys expected;
        for (int key : down)
            expected.set(static_cast<Key>(key));
        QVERIFY(reading == expected);
        QVERIFY(keys.downKeys().none());
    }

    // Key presses anywhere on the display are news on the connection.
    void announcesKeyPresses()
    {
        platform::X11KeyState keys;
        QVERIFY2(keys.available(), qPrintable(keys.unavailableReason()));
        if (keys.changeDescriptor() < 0)
            QSKIP("built without the X input extension, or the server lacks it");
        QVERIFY(!keys.takeChanges());
        QSocketNotifier news(keys.changeDescriptor(), QSocketNotifier::Read);
        int signalled = 0;
        connect(&news, &QSocketNotifier::activated, this, [&] {
            // Activity on the connection need not be a key change, so only a confirmed one counts.
            // Reading here also empties the descriptor, which would otherwise keep the notifier
            // firing.
            if (keys.takeChanges())
                ++signalled;
        });
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F5")}));
        // QTRY_VERIFY runs the event loop while it waits; without that the notifier could not
        // fire.
        QTRY_VERIFY(signalled > 0);
        QVERIFY(!keys.takeChanges());
    }

    void aDisplayThatCannotBeOpenedSaysSo()
    {
        platform::X11KeyState keys(QByteArrayLiteral(":4711"));
        QVERIFY(!keys.available());
        QVERIFY(keys.unavailableReason().contains(QStringLiteral(":4711")));
        QVERIFY(keys.downKeys().none());
    }
};

QTEST_GUILESS_MAIN(TestX11KeyState)
#include "test_x11keystate.moc"
