// SPDX-License-Identifier: GPL-3.0-or-later
// The frame "Short-cut Keys Access": its state at start, the click rules of the
// switch and the set choice, the two key lists, and the frame on a desktop whose
// keys cannot be read.

#include "FakeKeyState.h"
#include "kit/ProgramFlags.h"
#include "mainscreen/AccessKeysFrame.h"
#include "strip/HotKeys.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The button a click at the face's place reaches: the one in front.
AccessFaceButton *frontAt(AccessKeysFrame &frame, int index)
{
    // geometry() is in the parent's coordinates, which is what childAt expects. childAt finds
    // visible widgets only, and the cast gives null if something other than a face is in front.
    QWidget *button = frame.cmdaccess(index);
    QWidget *parent = button->parentWidget();
    return qobject_cast<AccessFaceButton *>(parent->childAt(button->geometry().center()));
}

// Lets the expected lines be written as plain literals in the data rows.
QStringList texts(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *line : lines)
        out << QString::fromLatin1(line);
    return out;
}

// The index names a place on the frame, and the press goes to whichever face is in front there, as
// a user's would. A failed QVERIFY leaves this helper alone; the calling test records the failure
// and runs on.
void click(AccessKeysFrame &frame, int index)
{
    AccessFaceButton *front = frontAt(frame, index);
    QVERIFY(front);
    QTest::mouseClick(front, Qt::LeftButton);
}

} // namespace

// Checks the frame through its visible state, the shared flags and the HotKeys object together. Qt
// Test calls init and cleanup around every test function and every data row, so each one starts
// from a new page, new keys and a new frame.
class TestAccessKeysFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsOnWithTheShiftKeySet();
    // Qt Test pairs this with the test of the same name by its _data suffix and runs that test
    // once per row.
    void listsShowEveryKeyOfItsSet_data();
    void listsShowEveryKeyOfItsSet();
    void choosingASetBringsItsFacesAndList();
    void switchingOffStopsTheKeysAndOnRestoresTheChosenList();
    void withoutKeysTheSwitchShowsOffAndSaysWhy();

private:
    // True when no other widget covers the face's centre and the face itself is visible.
    bool isFront(int index) { return frontAt(*m_frame, index) == m_frame->cmdaccess(index); }

    ProgramFlags m_flags;
    std::unique_ptr<QWidget> m_page;
    std::unique_ptr<HotKeys> m_keys;
    // Not owned here: the page is its parent and deletes it, so the pointer is good from init to
    // cleanup.
    AccessKeysFrame *m_frame = nullptr;
};

void TestAccessKeysFrame::init()
{
    // The test object outlives the single tests, so a key set chosen by an earlier one has to be
    // put back to its default before the keys and the frame are built.
    m_flags = ProgramFlags{};
    m_page = std::make_unique<QWidget>();
    m_page->resize(460, 310);
    // Built before the frame, which is handed a pointer to it.
    m_keys =
        std::make_unique<HotKeys>(m_flags, std::make_unique<platform::FakeKeyState>(), nullptr);
    m_frame = new AccessKeysFrame(m_flags, m_keys.get(), m_page.get());
    // Children of a hidden window report isVisible() as false and childAt passes them over, so the
    // checks need the page shown.
    m_page->show();
}

void TestAccessKeysFrame::cleanup()
{
    // The page goes first and takes the frame with it, while the keys the frame was given still
    // exist. Left to member destruction, m_keys would go before m_page, as it is declared later.
    m_page.reset();
    m_keys.reset();
}

void TestAccessKeysFrame::startsOnWithTheShiftKeySet()
{
    QCOMPARE(m_frame->objectName(), QStringLiteral("SSFrame3(1)"));
    QCOMPARE(m_frame->title(), QStringLiteral("Short-cut Keys Access"));
    // Face 1 in front means switched on; 2 and 5 in front go with the Shift set, 3 and 4 with the
    // Shift+ALT set.
    QVERIFY(isFront(1));
    QVERIFY(isFront(2));
    QVERIFY(isFront(5));
    QVERIFY(m_frame->picaccess()->isVisible());
    QCOMPARE(m_frame->picaccess()->toolTip(),
             QStringLiteral("When using any of these features, please ensure Flight Sim's menu "
                            "is visible"));
    QVERIFY(m_frame->pickeylist(1)->isVisible());
    QVERIFY(!m_frame->pickeylist(0)->isVisible());
    QVERIFY(!m_frame->lblaccessnote()->isVisible());
    QVERIFY(m_flags.functionkeyset);
    QVERIFY(m_keys->enabled());
}

// Each row gives a list's index and its lines from top to bottom. The order matters, since the
// test compares line by line.
void TestAccessKeysFrame::listsShowEveryKeyOfItsSet_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Shift+ALT+key") << 0
                                   << texts({
                                          "Shift & ALT & U = Update position",
                                          "Shift & ALT & R = Recalculate heading",
                                          "Shift & ALT & H = Update heading in Flight Sim",
                                          "Shift & ALT & P = Toggle pause auto updating",
                                          "Shift & ALT & C = Control Tower from current",
                                          "Shift & ALT & D = Control Tower from destination",
                                          "Shift & ALT & A = Where am I (Airports)",
                                          "Shift & ALT & N = Where am I (Non-Airports)",
                                          "Shift & ALT & E = Where am I (Either)",
                                          "Shift & ALT & S = Toggle on-screen details",
                                          "Shift & ALT & T = Toggle extended screens",
                                          "Shift & ALT & B = Toggle extended details",
                                          "Shift & ALT & O = Show current main screen",
                                      });
    // F11 runs the extended details and F12 the extended screens, as B and T do.
    QTest::newRow("Shift+key") << 1
                               << texts({
                                      "Shift & F1    = Update position",
                                      "Shift & F2    = Recalculate heading",
                                      "Shift & F3    = Update heading in Flight Sim",
                                      "Shift & F4    = Toggle pause auto updating",
                                      "Shift & F5    = Control Tower from current",
                                      "Shift & F6    = Control Tower from destination",
                                      "Shift & F7    = Where am I (Airports)",
                                      "Shift & F8    = Where am I (Non-Airports)",
                                      "Shift & F9    = Where am I (Either)",
                                      "Shift & F10  = Toggle on-screen details",
                                      "Shift & F11  = Toggle extended details",
                                      "Shift & F12  = Toggle extended screens",
                                      "Shift & ESC = Show current main screen",
                                  });
}

void TestAccessKeysFrame::listsShowEveryKeyOfItsSet()
{
    QFETCH(int, list);
    QFETCH(QStringList, lines);
    // Checked before the loop, which would otherwise read past the end of a row that is too short.
    QCOMPARE(lines.size(), AccessKeysFrame::ListLines);
    // Starts below zero so that a first label at the very top, y = 0, still passes.
    int previousTop = -1;
    for (int line = 0; line < AccessKeysFrame::ListLines; ++line) {
        QLabel *label = m_frame->lblshiftaltkeys(list, line);
        QCOMPARE(label->parentWidget(), m_frame->pickeylist(list));
        QCOMPARE(label->text(), lines.at(line));
        // Shown as written: a plain "&", no underlined letter.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Strictly increasing tops show that the lines stand in reading order and no two share a
        // height.
        QVERIFY(label->y() > previousTop);
        previousTop = label->y();
    }
}

void TestAccessKeysFrame::choosingASetBringsItsFacesAndList()
{
    // Face 2 changes from the Shift set to Shift+ALT: the flag turns false, faces 3 and 4 come
    // forward and list 0 replaces list 1.
    click(*m_frame, 2);
    QVERIFY(!m_flags.functionkeyset);
    QVERIFY(isFront(3));
    QVERIFY(isFront(4));
    QVERIFY(m_frame->pickeylist(0)->isVisible());
    QVERIFY(!m_frame->pickeylist(1)->isVisible());

    // The chosen face does nothing.
    click(*m_frame, 3);
    QVERIFY(!m_flags.functionkeyset);
    QVERIFY(isFront(3));

    // Face 4 leads back to the Shift set, after which 5 is the chosen face and pressing it must
    // leave the flag true.
    click(*m_frame, 4);
    QVERIFY(m_flags.functionkeyset);
    QVERIFY(isFront(2));
    QVERIFY(isFront(5));
    QVERIFY(m_frame->pickeylist(1)->isVisible());
    QVERIFY(!m_frame->pickeylist(0)->isVisible());
    click(*m_frame, 5);
    QVERIFY(m_flags.functionkeyset);
}

void TestAccessKeysFrame::switchingOffStopsTheKeysAndOnRestoresTheChosenList()
{
    // Moves away from the default set first, so that restoring the chosen list can be told from
    // falling back to the list shown at start.
    click(*m_frame, 2);
    click(*m_frame, 1);
    QVERIFY(isFront(0));
    // Off reaches beyond the display: the HotKeys object itself has to stop.
    QVERIFY(!m_keys->enabled());
    QVERIFY(!m_frame->picaccess()->isVisible());
    QVERIFY(!m_frame->pickeylist(0)->isVisible());
    QVERIFY(!m_frame->pickeylist(1)->isVisible());

    click(*m_frame, 0);
    QVERIFY(isFront(1));
    QVERIFY(m_keys->enabled());
    QVERIFY(m_frame->picaccess()->isVisible());
    QVERIFY(m_frame->pickeylist(0)->isVisible());
    QVERIFY(!m_frame->pickeylist(1)->isVisible());
    QVERIFY(!m_flags.functionkeyset);
    QVERIFY(isFront(3));
}

// Builds its own keys and page, since init has already given the shared ones a keyboard that can
// be read. The frame is declared last and so destroyed first, which takes it off the page before
// the page deletes its children.
void TestAccessKeysFrame::withoutKeysTheSwitchShowsOffAndSaysWhy()
{
    auto keyboard = std::make_unique<platform::FakeKeyState>();
    // Set before the move, after which the fake keyboard belongs to keys.
    keyboard->setUnavailable(QStringLiteral("This desktop keeps its keys to itself."));
    HotKeys keys(m_flags, std::move(keyboard), nullptr);
    QWidget page;
    page.resize(460, 310);
    AccessKeysFrame frame(m_flags, &keys, &page);
    page.show();

    QCOMPARE(frontAt(frame, 0), frame.cmdaccess(0));
    QVERIFY(!frame.cmdaccess(0)->isEnabled());
    QVERIFY(!frame.picaccess()->isVisible());
    QVERIFY(!frame.pickeylist(0)->isVisible());
    QVERIFY(!frame.pickeylist(1)->isVisible());
    QVERIFY(frame.lblaccessnote()->isVisible());
    // The platform's reason has to appear in the note, though other words may stand around it.
    QVERIFY(frame.lblaccessnote()->text().contains(
        QStringLiteral("This desktop keeps its keys to itself.")));
    QVERIFY(!keys.enabled());

    // Sent straight to the disabled switch, to show that a click cannot turn on keys that are
    // unavailable.
    QTest::mouseClick(frame.cmdaccess(0), Qt::LeftButton);
    QVERIFY(!keys.enabled());
    QVERIFY(!frame.pickeylist(1)->isVisible());
}

// Provides main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAccessKeysFrame)
#include "test_accesskeysframe.moc"
