// SPDX-License-Identifier: GPL-3.0-or-later
// The maintenance window under a real window manager (openbox on a virtual X
// server), which offers minimising and closing whatever the window asks:
// minimised it hides to the tray, a close request (Alt+F4) goes back to the
// main screen, and the record scroll bar pages with the keyboard. Keys and clicks are
// made by xdotool, as a user's keyboard and pointer would make them.

#include "FixtureProgram.h"
#include "kit/MessageBox.h"
#include "mainscreen/fommain.h"
#include "maintenance/fomadd.h"
#include "maintenance/MaskedField.h"
#include "shell/ProgramHub.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLatin1(process.readAllStandardOutput());
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Where the scroll bar's thumb is on the screen: a click there moves nothing.
QPoint thumbCentre(QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    return bar->mapToGlobal(thumb.center());
}

} // namespace

class TestMaintenanceDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QFAIL("xdotool is missing: scripts/install-deps.sh installs it");
        QTRY_VERIFY_WITH_TIMEOUT(
            run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id")),
            10000);
    }

    void behavesAsItsFormUnderAWindowManager()
    {
        FixtureProgram program;
        QString error;
        QVERIFY2(program.load(&error), qPrintable(error));
        ProgramHub &strip = program.hub();
        fommain &main = *strip.mainScreen();
        fomadd &screen = *strip.maintenanceScreen();

        // Shown in place of the main screen, as its maintenance button does.
        main.hide();
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // The scroll bar takes the focus at a click on its thumb and then
        // answers Home, End, the arrows and Page Up and Down.
        QScrollBar *bar = screen.scrlocation();
        const QPoint thumb = thumbCentre(bar);
        QVERIFY(
            xdotool({QStringLiteral("mousemove"), QString::number(thumb.x()),
                     QString::number(thumb.y()), QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(bar->hasFocus(), 5000);
        QCOMPARE(bar->value(), 1);
        const int last = screen.recordCount();
        struct Press
        {
            const char *key;
            int value;
        };
        for (const Press &press : {Press{"End", last}, Press{"Home", 1}, Press{"Right", 2},
                                   Press{"Down", 3}, Press{"Next", last}, Press{"Left", last - 1},
                                   Press{"Up", last - 2}, Press{"Prior", 1}}) {
            QVERIFY(xdotool({QStringLiteral("key"), QString::fromLatin1(press.key)}));
            QTRY_COMPARE_WITH_TIMEOUT(bar->value(), press.value, 5000);
            QCOMPARE(screen.lbllocpos()->text(),
                     QStringLiteral("Location number: %1 out of: %2").arg(press.value).arg(last));
        }

        // Openbox offers minimising whatever the window asks: the window then
        // hides to the tray, whose icon brings it back.
        const QString window = QString::number(screen.winId());
        QVERIFY(xdotool({QStringLiteral("windowminimize"), window}));
        QTRY_VERIFY_WITH_TIMEOUT(screen.isHidden(), 5000);
        QCOMPARE(strip.flags().currentscreen, QStringLiteral("add"));
        strip.showcurrent();
        QTRY_VERIFY_WITH_TIMEOUT(screen.isVisible() && !screen.isMinimized(), 5000);
        QVERIFY(QTest::qWaitForWindowActive(&screen));

        // The window manager's close key, with the main screen hidden, leads
        // back to the main screen rather than to no window at all.
        QVERIFY(main.isHidden());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
        QTRY_VERIFY_WITH_TIMEOUT(main.isVisible(), 5000);
        QVERIFY(screen.isHidden());
        setMessageAnswerer({});
    }
};

QTEST_MAIN(TestMaintenanceDesktop)
#include "test_fomadd_desktop.moc"
