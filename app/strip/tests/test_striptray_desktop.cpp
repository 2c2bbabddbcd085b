// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon in a real notification area (trayer, under openbox on a virtual
// X server): a left click on the icon brings back the current screen, a right
// click opens the strip's menu, and the icon goes at exit. The clicks are made by
// xdotool, as a user's pointer would make them.

#include "FixtureProgram.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "shell/ProgramHub.h"
#include "shell/ShellCommands.h"
#include "strip/StripMenu.h"
#include "strip/StripTray.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

bool click(const QPoint &at, int button)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(at.x()),
                              QString::number(at.y()), QStringLiteral("click"),
                              QString::number(button)}) == 0;
}

} // namespace

class TestStripTrayDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"trayer", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(
                    qPrintable(QStringLiteral("%1 is missing: scripts/install-deps.sh installs it")
                                   .arg(QString::fromLatin1(tool))));
        // scripts/desktop-session.sh starts the notification area beside the test.
        QTRY_VERIFY_WITH_TIMEOUT(StripTray::available(), 10000);
    }

    void clicksOnTheRealIcon()
    {
        FixtureProgram program;
        QString error;
        QVERIFY2(program.load(&error), qPrintable(error));
        ProgramHub &strip = program.hub();
        ShellServices services;
        services.openUrl = [](const QUrl &) { return true; };
        services.wait = [](int) {};
        services.quit = [] {};
        ShellCommands::attach(strip, services);
        fommain &main = *strip.mainScreen();

        // With a tray the strip starts hidden and the icon carries its tip.
        QTRY_VERIFY_WITH_TIMEOUT(strip.tray().shown() && strip.tray().geometry().isValid(), 10000);
        QVERIFY(strip.isHidden());
        QCOMPARE(strip.tray().tip(), StripTray::traytip());
        const QPoint icon = strip.tray().geometry().center();

        // Hidden to the tray, the main screen comes back at a left click on the icon.
        QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("cmdhide")), Qt::LeftButton);
        QVERIFY(main.isHidden());
        QVERIFY(strip.isHidden());
        // The notification area may still be embedding the icon when its place is
        // first known, and a click that lands before that is lost: click again.
        bool shown = false;
        for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
            QVERIFY(click(icon, 1));
            shown = QTest::qWaitFor([&main] { return main.isVisible(); }, 2000);
        }
        QVERIFY(shown);

        // A right click opens the strip's menu (closed again once seen).
        bool menuOpened = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QApplication::activePopupWidget() == strip.menu().mpop()) {
                menuOpened = true;
                strip.menu().mpop()->close();
            }
        });
        watch.start(20);
        QVERIFY(click(icon, 3));
        QTRY_VERIFY_WITH_TIMEOUT(menuOpened, 5000);
        watch.stop();

        // At exit the icon goes: a click where it was reaches Navoria no more.
        strip.removetrayicon();
        QTRY_VERIFY_WITH_TIMEOUT(!strip.tray().shown(), 5000);
        main.hide();
        QVERIFY(click(icon, 1));
        QTest::qWait(500);
        QVERIFY(main.isHidden());
        setMessageAnswerer({});
    }
};

QTEST_MAIN(TestStripTrayDesktop)
#include "test_striptray_desktop.moc"
