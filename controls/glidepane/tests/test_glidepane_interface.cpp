// SPDX-License-Identifier: GPL-3.0-or-later
// The scrolling frame's interface to its host: stored properties, change notices, the
// events of its own surface, pop-up menus and the about dialog.

#include "GlidepaneHost.h"

#include <glidepane/ControlMessageBox.h>
#include <glidepane/fomAbout.h>
#include <glidepane/PropertyBag.h>
#include <glidepane/SystemInfoTool.h>

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {

// Checks what a host program sees of Glidepane: properties saved to and read from a PropertyBag,
// change notices, mouse events, pop-up menus, the about dialog and the search for the system
// information tool. Message boxes and registry reads go through replaceable functions, so the
// tests record messages in m_messages and supply registry values themselves. Calls that block in a
// dialog or menu are handled by queuing a check with whenModalOpens first; the check runs inside
// the blocked call and has to close what it finds, or the call won't return.
struct Message
{
    QString text;
    QString title;
};

// Runs check once the modal dialog or menu that the next call opens is up.
void whenModalOpens(std::function<void(QWidget *)> check)
{
    // The timer can't fire until an event loop runs, and the next one is the loop of the dialog or
    // menu opened after this. The check is copied into the lambda because this function has
    // returned by then.
    QTimer::singleShot(0, qApp, [check] {
        // A menu counts for Qt as a popup and not as a modal widget, so it is found by the second
        // lookup.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            modal = QApplication::activePopupWidget();
        // A failure here leaves only this lambda; the test is marked as failed but its own code
        // runs on.
        QVERIFY(modal);
        check(modal);
    });
}

} // namespace

class TestGlidepaneInterface : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesPropertiesInOrderWithDefaults();
    void readsNamesWithoutRegardToCase();
    void readsMissingNamesAsDefaults();
    void refusesStoredWidthBelowOne();
    void notifiesEveryPropertySet_data();
    void notifiesEveryPropertySet();
    void raisesEventsOfItsOwnSurface();
    void leavesEventsOfContainedControls();
    void popsUpHostMenu();
    void showsAboutDialog();
    void findsSystemInformationTool_data();
    void findsSystemInformationTool();

private:
    std::vector<Message> m_messages;
};

// Qt Test calls this before each test function and each data row, so a test sees only its own
// messages.
void TestGlidepaneInterface::init()
{
    m_messages.clear();
    // Answers Ok at once in place of a box that would wait for a user, and keeps the text and
    // title for the test to compare.
    uictl::ControlMessageBox::setFunction(
        [this](QWidget *, const QString &text, int, const QString &title) {
            m_messages.push_back({text, title});
            return int(uictl::ControlMessageBox::Ok);
        });
}

// Runs after each test, passed or failed. The functions handed over hold this object or, for the
// registry reader, references to locals of a test that has ended, so they must not stay in place
// for the next one.
void TestGlidepaneInterface::cleanup()
{
    uictl::ControlMessageBox::setFunction({});
    uictl::SystemInfoTool::setRegistryReader({});
}

void TestGlidepaneInterface::writesPropertiesInOrderWithDefaults()
{
    Glidepane pane;
    uictl::PropertyBag bag;
    pane.writeProperties(bag);

    // The order is part of what is checked: names() is compared as a list, so moving a write in
    // writeProperties fails here. All thirteen names are expected although each still has its
    // default.
    const QStringList order = {QStringLiteral("BackColor"),      QStringLiteral("BorderStyle"),
                               QStringLiteral("MouseIcon"),      QStringLiteral("MousePointer"),
                               QStringLiteral("LargeChange"),    QStringLiteral("Max"),
                               QStringLiteral("SmallChange"),    QStringLiteral("Value"),
                               QStringLiteral("ScrollBarWidth"), QStringLiteral("ScrollBarVisible"),
                               QStringLiteral("ScrollToLast"),   QStringLiteral("BottomOffset"),
                               QStringLiteral("Enabled")};
    QCOMPARE(bag.names(), order);
    // Read as unsigned because the top bit is set, which puts the number beyond the range of an
    // int.
    QCOMPARE(bag.readProperty(QStringLiteral("BackColor")).toUInt(), 0x8000000Fu);
    QCOMPARE(bag.readProperty(QStringLiteral("BorderStyle")).toInt(), 1);
    // A frame without an icon still writes the entry, with a null pixmap in it.
    QVERIFY(bag.readProperty(QStringLiteral("MouseIcon")).value<QPixmap>().isNull());
    QCOMPARE(bag.readProperty(QStringLiteral("MousePointer")).toInt(), 0);
    QCOMPARE(bag.readProperty(QStringLiteral("LargeChange")).toInt(), 500);
    // The frame was never shown, so this is the starting Max and not a measured range.
    QCOMPARE(bag.readProperty(QStringLiteral("Max")).toInt(), 5000);
    QCOMPARE(bag.readProperty(QStringLiteral("SmallChange")).toInt(), 50);
    QCOMPARE(bag.readProperty(QStringLiteral("Value")).toInt(), 0);
    QCOMPARE(bag.readProperty(QStringLiteral("ScrollBarWidth")).toInt(), 20);
    QCOMPARE(bag.readProperty(QStringLiteral("ScrollBarVisible")).toBool(), true);
    QCOMPARE(bag.readProperty(QStringLiteral("ScrollToLast")).toBool(), true);
    QCOMPARE(bag.readProperty(QStringLiteral("BottomOffset")).toFloat(), 0.0f);
    QCOMPARE(bag.readProperty(QStringLiteral("Enabled")).toBool(), true);
}

void TestGlidepaneInterface::readsNamesWithoutRegardToCase()
{
    uictl::PropertyBag bag;
    // The names differ from the frame's own spelling in various ways, all small, all capitals or
    // mixed, and have to be found all the same.
    bag.writeProperty(QStringLiteral("backcolor"), 0x00C0C0C0u);
    bag.writeProperty(QStringLiteral("BORDERSTYLE"), 0);
    bag.writeProperty(QStringLiteral("max"), 1200);
    bag.writeProperty(QStringLiteral("scrollBarWidth"), 10);
    bag.writeProperty(QStringLiteral("SCROLLBARVISIBLE"), false);
    bag.writeProperty(QStringLiteral("scrolltolast"), false);
    bag.writeProperty(QStringLiteral("bottomoffset"), 75.5f);
    bag.writeProperty(QStringLiteral("enabled"), false);

    Glidepane pane;
    pane.readProperties(bag);
    QCOMPARE(pane.BackColor(), 0x00C0C0C0u);
    QCOMPARE(pane.BorderStyle(), Glidepane::None);
    QCOMPARE(pane.Max(), 1200);
    QCOMPARE(pane.ScrollBarWidth(), 10);
    QVERIFY(!pane.ScrollBarVisible());
    // isHidden() tells that the bar itself was hidden. isVisible() would be false in any case, as
    // the frame is not on screen.
    QVERIFY(pane.findChild<QWidget *>(QStringLiteral("scrvert"))->isHidden());
    QVERIFY(!pane.ScrollToLast());
    QCOMPARE(pane.BottomOffset(), 75.5f);
    QVERIFY(!pane.Enabled());

    // What it writes back reads the same into another instance.
    uictl::PropertyBag saved;
    pane.writeProperties(saved);
    Glidepane copy;
    copy.readProperties(saved);
    uictl::PropertyBag again;
    copy.writeProperties(again);
    // Checked first so that the index below stays within both lists.
    QCOMPARE(again.entries().size(), saved.entries().size());
    for (qsizetype i = 0; i < saved.entries().size(); ++i)
        QCOMPARE(again.entries().at(i).second.toString(), saved.entries().at(i).second.toString());
}

void TestGlidepaneInterface::readsMissingNamesAsDefaults()
{
    Glidepane pane;
    // Moves three properties off their defaults, so the empty bag has to reset them; skipping
    // missing names would leave 5, 77 and false in place.
    pane.setScrollBarWidth(5);
    pane.setLargeChange(77);
    pane.setScrollToLast(false);
    pane.readProperties(uictl::PropertyBag());

    QCOMPARE(pane.ScrollBarWidth(), 20);
    QCOMPARE(pane.LargeChange(), 500);
    QCOMPARE(pane.SmallChange(), 50);
    QVERIFY(pane.ScrollToLast());
    QCOMPARE(pane.BorderStyle(), Glidepane::Fixed_Single);
}

void TestGlidepaneInterface::refusesStoredWidthBelowOne()
{
    uictl::PropertyBag bag;
    // A bag can hold a divisor that the setter would refuse, so reading has to apply the same
    // limit; 0 ends as the default of 20.
    bag.writeProperty(QStringLiteral("ScrollBarWidth"), 0);
    Glidepane pane;
    pane.readProperties(bag);
    QCOMPARE(pane.ScrollBarWidth(), 20);
}

void TestGlidepaneInterface::notifiesEveryPropertySet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    // The numbers and flags in these rows differ from a new frame's values, so each set is a real
    // change. Value's 30 also lies within the starting range of 0 to 5000 and isn't cut.
    QTest::newRow("BackColor") << QStringLiteral("BackColor") << QVariant(0x00FFFFFFu);
    QTest::newRow("BorderStyle") << QStringLiteral("BorderStyle")
                                 << QVariant::fromValue(Glidepane::None);
    QTest::newRow("MouseIcon") << QStringLiteral("MouseIcon") << QVariant(QPixmap(8, 8));
    QTest::newRow("MousePointer") << QStringLiteral("MousePointer")
                                  << QVariant::fromValue(Glidepane::Hourglass);
    QTest::newRow("Enabled") << QStringLiteral("Enabled") << QVariant(false);
    // The type is spelled out because a bare 9 would make a QVariant holding an int, not the
    // qint16 the scroll properties use.
    QTest::newRow("LargeChange") << QStringLiteral("LargeChange") << QVariant::fromValue<qint16>(9);
    QTest::newRow("Max") << QStringLiteral("Max") << QVariant::fromValue<qint16>(90);
    QTest::newRow("SmallChange") << QStringLiteral("SmallChange") << QVariant::fromValue<qint16>(3);
    QTest::newRow("Value") << QStringLiteral("Value") << QVariant::fromValue<qint16>(30);
    QTest::newRow("ScrollBarWidth") << QStringLiteral("ScrollBarWidth") << QVariant(15);
    QTest::newRow("ScrollBarVisible") << QStringLiteral("ScrollBarVisible") << QVariant(false);
    QTest::newRow("ScrollToLast") << QStringLiteral("ScrollToLast") << QVariant(false);
    QTest::newRow("BottomOffset") << QStringLiteral("BottomOffset") << QVariant(12.5f);
}

void TestGlidepaneInterface::notifiesEveryPropertySet()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    Glidepane pane;
    QSignalSpy changed(&pane, &Glidepane::PropertyChanged);

    // setProperty() returns true only for a declared property that accepts the value. A misspelt
    // name would become a dynamic property and return false.
    QVERIFY(pane.setProperty(name.toLatin1().constData(), value));
    // Exactly one notice per set: a property that affects another, as Max can affect Value, must
    // not send a second one here.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), name);
    QCOMPARE(pane.property(name.toLatin1().constData()).toString(), value.toString());
}

void TestGlidepaneInterface::raisesEventsOfItsOwnSurface()
{
    GlidepaneHost host;
    QVERIFY(host.showAndSettle());
    QSignalSpy down(host.pane, &Glidepane::MouseDown);
    QSignalSpy up(host.pane, &Glidepane::MouseUp);
    QSignalSpy clicks(host.pane, &Glidepane::Click);
    QSignalSpy doubles(host.pane, &Glidepane::DblClick);

    // In pixels; the events report twips at 15 to the pixel, so this point arrives as 4500 and
    // 2250.
    const QPoint spot(300, 150);
    QTest::mousePress(host.pane, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, spot);
    QTest::mouseRelease(host.pane, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, spot);
    QCOMPARE(down.count(), 1);
    // The right button is reported as 2, and Shift (1) with Ctrl (2) adds up to 3.
    QCOMPARE(down.at(0).at(0).value<qint16>(), 2);
    QCOMPARE(down.at(0).at(1).value<qint16>(), 3);
    QCOMPARE(down.at(0).at(2).toFloat(), 4500.0f);
    QCOMPARE(down.at(0).at(3).toFloat(), 2250.0f);
    QCOMPARE(up.count(), 1);
    // The right button raises Click too, not just the left.
    QCOMPARE(clicks.count(), 1);

    QTest::mouseDClick(host.pane, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(doubles.count(), 1);
    // A double click raises DblClick without adding a Click, so the count stays at the one from
    // above.
    QCOMPARE(clicks.count(), 1);
}

void TestGlidepaneInterface::leavesEventsOfContainedControls()
{
    GlidepaneHost host;
    QLabel *row = host.place(300, 600);
    QVERIFY(host.showAndSettle());
    QSignalSpy down(host.pane, &Glidepane::MouseDown);
    QSignalSpy clicks(host.pane, &Glidepane::Click);

    // A plain label doesn't accept mouse events, and Qt then passes them on to the parent. The
    // frame therefore gets this press as well and has to tell it from one on its own surface.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(down.count(), 0);
    QCOMPARE(clicks.count(), 0);
}

void TestGlidepaneInterface::popsUpHostMenu()
{
    GlidepaneHost host;
    QVERIFY(host.showAndSettle());
    QMenu menu;
    menu.addAction(QStringLiteral("Make destination"));
    QAction *chosen = menu.addAction(QStringLiteral("Show on map"));
    QPoint shownAt;
    whenModalOpens([&](QWidget *popup) {
        // Read before closing, while the menu still stands where it was opened.
        shownAt = popup->pos();
        popup->close();
    });

    // Blocks until the check above has closed the menu. 1500 and 750 twips are 100 and 50 pixels
    // from the frame's corner, and with flags of 0 the menu's left edge goes there.
    host.pane->PopupMenu(&menu, 0, 1500, 750, chosen);
    QCOMPARE(shownAt, host.pane->mapToGlobal(QPoint(100, 50)));
    QCOMPARE(menu.defaultAction(), chosen);

    whenModalOpens([&](QWidget *popup) {
        shownAt = popup->pos();
        popup->close();
    });
    // With 8 the given x is the menu's right edge: 4500 twips are 300 pixels, so the left edge
    // lies one menu width before that.
    host.pane->PopupMenu(&menu, 8, 4500, 750);
    QCOMPARE(shownAt, host.pane->mapToGlobal(QPoint(300 - menu.sizeHint().width(), 50)));
}

void TestGlidepaneInterface::showsAboutDialog()
{
    Glidepane pane;
    // Copies, since the dialog's labels can't be relied on once about() has returned.
    QString caption, title, version;
    whenModalOpens([&](QWidget *dialog) {
        caption = dialog->windowTitle();
        title = dialog->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
        version = dialog->findChild<QLabel *>(QStringLiteral("lblVersion"))->text();
        // Asks for a second dialog while the first is open. It has to return at once with a
        // message; another modal dialog would hold up the clicks below.
        pane.about();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();
        // Must come last, as it closes the dialog and lets the outer about() return.
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });

    pane.about();
    QCOMPARE(caption, QStringLiteral("About libglidepane.so"));
    QCOMPARE(title, QStringLiteral("libglidepane.so"));
    QCOMPARE(version, QStringLiteral("Version 1.0.0"));
    // One message from the second about(), then one from the system information button, in the
    // order they were set off.
    QCOMPARE(m_messages.size(), std::size_t(2));
    QCOMPARE(m_messages.at(0).text,
             QStringLiteral("The about box is already shown on your screen.."));
    QCOMPARE(m_messages.at(0).title, QStringLiteral("libglidepane.so"));
    QCOMPARE(m_messages.at(1).text,
             QStringLiteral("System Information Is Unavailable At This Time"));

    // Once closed it opens again.
    bool reopened = false;
    whenModalOpens([&](QWidget *dialog) {
        reopened = true;
        dialog->close();
    });
    pane.about();
    QVERIFY(reopened);
    // Still two, so the second opening wasn't met by the message that a dialog is already shown.
    QCOMPARE(m_messages.size(), std::size_t(2));
}

void TestGlidepaneInterface::findsSystemInformationTool_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("folderNamed");
    QTest::addColumn<bool>("toolInFolder");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("fromFolder");
    // The tool is in the folder as well here, yet the recorded command has to win, so fromFolder
    // is false.
    QTest::newRow("command recorded")
        << QStringLiteral("/opt/msinfo/run --all") << true << true << true << false;
    QTest::newRow("folder with the tool") << QString() << true << true << true << true;
    // A folder on record isn't enough: the file has to exist in it, or no command is returned.
    QTest::newRow("folder without the tool") << QString() << true << false << false << false;
    QTest::newRow("nothing recorded") << QString() << false << false << false << false;
}

void TestGlidepaneInterface::findsSystemInformationTool()
{
    QFETCH(QString, path);
    QFETCH(bool, folderNamed);
    QFETCH(bool, toolInFolder);
    QFETCH(bool, found);
    QFETCH(bool, fromFolder);
    QTemporaryDir folder;
    const QString tool = folder.filePath(QStringLiteral("MSINFO32.EXE"));
    // An empty file will do, because the tool is only looked for and never started.
    if (toolInFolder) {
        QFile file(tool);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The lambda refers to this function's locals, which is fine while command() is called from
    // here; cleanup() takes it out afterwards.
    uictl::SystemInfoTool::setRegistryReader(
        [&](const QString &key, const QString &value) -> std::optional<QString> {
            // An empty path in the table stands for a value that isn't recorded, so it falls
            // through to nullopt and the folder is tried.
            if (key == QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO") &&
                value == QStringLiteral("PATH") && !path.isEmpty())
                return path;
            if (key == QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location") &&
                value == QStringLiteral("MSINFO") && folderNamed)
                return folder.path();
            return std::nullopt;
        });

    const auto command = uictl::SystemInfoTool::command();
    QCOMPARE(command.has_value(), found);
    // The folder's tool comes back as a single item holding the whole path, with no arguments.
    if (found && fromFolder)
        QCOMPARE(*command, QStringList{tool});
    // A recorded command line is split into program and arguments: "/opt/msinfo/run --all" gives
    // two items.
    if (found && !fromFolder)
        QCOMPARE(*command,
                 (QStringList{QStringLiteral("/opt/msinfo/run"), QStringLiteral("--all")}));
}

QTEST_MAIN(TestGlidepaneInterface)
#include "test_glidepane_interface.moc"
