// SPDX-License-Identifier: GPL-3.0-or-later
// The scrolling frame: scroll bar layout, shifting the contained controls, measuring the
// range, restoring the remembered position, and design mode.

#include "GlidepaneHost.h"

#include <glidepane/ControlHost.h>
#include <glidepane/LineShape.h>

#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

// Drives a real Glidepane inside a GlidepaneHost form and compares its scroll bar, range, position
// and contents with figures worked out in twips. The tests build a fresh host and let its first
// showing settle, so that a pending put-back can't move Value halfway; the one about the first
// showing watches that step itself. The measured range is the lowest contained bottom plus
// BottomOffset, less the frame's height, and raising Value moves the contents up by the same
// amount. Tests that need a range of their own turn ScrollToLast off, which keeps Max as it was
// set.
class TestGlidepane : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data isn't run
    // as a test; it fills the table for the slot whose name it extends.
    void placesScrollBar_data();
    void placesScrollBar();
    void placesScrollBarAtOnceForNewWidth();
    void refusesWidthDivisorBelowOne_data();
    void refusesWidthDivisorBelowOne();
    void measuresRangeAtFirstShow();
    void showingAgainWhileScrolledKeepsRange();
    void shortContentsEndWithNoRange();
    void clampsRangeAtScrollBarLimit();
    void scrollingShiftsEveryContainedControl();
    void settingSameValueMovesNothing();
    void lowerMaxShiftsContentsBack();
    void refreshRestoresRememberedPercent_data();
    void refreshRestoresRememberedPercent();
    void refreshRemeasuresAndComesBackPastPosition();
    void savePositionAtTopRemembersOnePercent();
    void withoutScrollToLastRangeStaysPut();
    void designModeNeverMeasures();
    void hidingScrollBar();
    void keepsScrollBarAboveLaterControls();
    void focusScrollsAControlIntoView();
};

void TestGlidepane::placesScrollBar_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<QRectF>("bar");

    // The bar is the frame's full width over the divisor, 6492 / 40 = 162.3, and stands against
    // the inner right edge. A fixed single border takes 45 twips off each dimension: left is 6492
    // - 45 - 162.3 = 6284.7 and height 3132 - 45 = 3087.
    QTest::newRow("fixed single, a fortieth")
        << 6492.0 << 3132.0 << int(Glidepane::Fixed_Single) << 40 << QRectF(6284.7, 0, 162.3, 3087);
    // With no border nothing is taken off, so left is 6492 - 162.3 = 6329.7 and the bar has the
    // full height.
    QTest::newRow("no border, a fortieth")
        << 6492.0 << 3132.0 << int(Glidepane::None) << 40 << QRectF(6329.7, 0, 162.3, 3132);
    QTest::newRow("fixed single, a fifth")
        << 3000.0 << 1500.0 << int(Glidepane::Fixed_Single) << 5 << QRectF(2355, 0, 600, 1455);
}

void TestGlidepane::placesScrollBar()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, border);
    QFETCH(int, divisor);
    QFETCH(QRectF, bar);

    GlidepaneHost host(width, height);
    host.pane->setBorderStyle(static_cast<Glidepane::GpaneBorderStyle>(border));
    host.pane->setScrollBarWidth(divisor);
    QVERIFY(host.showAndSettle());

    // Compared side by side because the widths are fractions of a twip; QCOMPARE on doubles allows
    // for rounding in the last digits.
    const QRectF placed = host.pane->scrollBarGeometry();
    QCOMPARE(placed.left(), bar.left());
    QCOMPARE(placed.top(), bar.top());
    QCOMPARE(placed.width(), bar.width());
    QCOMPARE(placed.height(), bar.height());
    // The bar itself stands at those twips, counted from inside the border.
    const int inset = host.pane->frameWidth();
    QCOMPARE(host.pane->findChild<QScrollBar *>(QStringLiteral("scrvert"))->geometry(),
             uictl::Twips::toPixelRect(bar).translated(inset, inset));
}

void TestGlidepane::placesScrollBarAtOnceForNewWidth()
{
    GlidepaneHost host(6000, 3000);
    QVERIFY(host.showAndSettle());
    host.pane->setScrollBarWidth(Glidepane::A_10th);
    // The new divisor takes effect in the setter, without another showing: 6000 / 10 = 600 wide,
    // and 6000 - 45 - 600 = 5355 from the left.
    QCOMPARE(host.pane->scrollBarGeometry(), QRectF(5355, 0, 600, 2955));
}

void TestGlidepane::refusesWidthDivisorBelowOne_data()
{
    QTest::addColumn<int>("divisor");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
}

void TestGlidepane::refusesWidthDivisorBelowOne()
{
    QFETCH(int, divisor);
    GlidepaneHost host;
    QVERIFY(host.showAndSettle());
    const QRectF before = host.pane->scrollBarGeometry();
    // Attached after the showing, so the count covers the refused call alone.
    QSignalSpy changed(host.pane, &Glidepane::PropertyChanged);

    host.pane->setScrollBarWidth(divisor);

    // A refused divisor keeps the 20 the frame started with, leaves the bar where it stood and
    // sends no change notice.
    QCOMPARE(host.pane->ScrollBarWidth(), 20);
    QCOMPARE(host.pane->scrollBarGeometry(), before);
    QCOMPARE(changed.count(), 0);
}

void TestGlidepane::measuresRangeAtFirstShow()
{
    GlidepaneHost host(6492, 3132);
    host.place(-90, 8436);
    host.pane->setBottomOffset(50);
    // The row's bottom is -90 + 8436 = 8346; the offset makes it 8396, and less the height of 3132
    // that leaves 5264 twips to scroll.
    QCOMPARE(host.pane->FindBottom(), 5264.0f);

    host.form.show();
    // Max is already measured when show() returns, while the position waits for the timer. A
    // caller that reads Value at this point gets it from before the put-back.
    QCOMPARE(host.pane->Max(), 5264);
    QVERIFY(host.putBack()->isActive());

    // One tick later the put-back refresh lands 10 twips down from a remembered 0 %.
    QTRY_VERIFY(!host.putBack()->isActive());
    QCOMPARE(host.pane->Max(), 5264);
    QCOMPARE(host.pane->Value(), 10);
}

void TestGlidepane::showingAgainWhileScrolledKeepsRange()
{
    GlidepaneHost host(6492, 3132);
    QLabel *row = host.place(-90, 8436);
    host.pane->setBottomOffset(50);
    QVERIFY(host.showAndSettle());
    host.pane->setValue(4000);

    // At 4000 the row has moved up, so measuring it where it stands would give 5264 - 4000 = 1264.
    // The range has to come out as if the contents were at the top, and the second showing must
    // not move them either.
    host.form.hide();
    host.form.show();
    QCOMPARE(host.pane->Max(), 5264);
    QCOMPARE(host.pane->Value(), 4000);
    // -4090 twips is not a whole number of pixels, so this holds only while the exact twips are
    // kept and not worked back from the widget's rounded position.
    QCOMPARE(uictl::Twips::geometry(row).top(), -90 - 4000.0);
}

void TestGlidepane::shortContentsEndWithNoRange()
{
    GlidepaneHost host(6492, 3132);
    host.place(100, 1400);
    // 100 + 1400 - 3132: a negative result means the contents end above the frame's bottom.
    QCOMPARE(host.pane->FindBottom(), -1632.0f);

    QVERIFY(host.showAndSettle());
    // A negative measurement becomes a range of 0, and the 10 twips that the put-back adds then
    // have nowhere to go, so Value stays 0 as well.
    QCOMPARE(host.pane->Max(), 0);
    QCOMPARE(host.pane->Value(), 0);
}

void TestGlidepane::clampsRangeAtScrollBarLimit()
{
    GlidepaneHost host(6492, 3132);
    host.place(0, 60000);
    QVERIFY(host.showAndSettle());
    // 60000 - 3132 = 56868 doesn't fit the qint16 that Max and Value use, so the range stops at
    // 32767 and doesn't wrap to a negative number.
    QCOMPARE(host.pane->Max(), 32767);
}

void TestGlidepane::scrollingShiftsEveryContainedControl()
{
    GlidepaneHost host;
    host.pane->setScrollToLast(false);
    QLabel *first = host.place(90, 285);
    // A control that has no position at run time: the others scroll past it.
    auto *timer = new QTimer(host.pane);
    QLabel *second = host.place(4005, 285);
    // A line is placed by its two end points, so both Y values have to shift together while the X
    // values stay.
    auto *line = new uictl::LineShape(60, 400, 6000, 700, host.pane);
    QVERIFY(host.showAndSettle());
    // Starts from 0 whatever the first showing left behind, so the shifts below count from the
    // positions given above.
    host.pane->setValue(0);

    host.pane->setValue(300);
    QCOMPARE(uictl::Twips::geometry(first).top(), 90 - 300.0);
    QCOMPARE(uictl::Twips::geometry(second).top(), 4005 - 300.0);
    QCOMPARE(line->Y1(), 100.0);
    QCOMPARE(line->Y2(), 400.0);
    QCOMPARE(line->X1(), 60.0);
    QCOMPARE(timer->parent(), host.pane);

    // Going back has to undo the shift exactly; any error here would build up with each scroll.
    host.pane->setValue(0);
    QCOMPARE(uictl::Twips::geometry(first).top(), 90.0);
    QCOMPARE(uictl::Twips::geometry(second).top(), 4005.0);
    QCOMPARE(line->Y1(), 400.0);
    QCOMPARE(line->Y2(), 700.0);
}

void TestGlidepane::settingSameValueMovesNothing()
{
    GlidepaneHost host;
    host.pane->setScrollToLast(false);
    QLabel *row = host.place(600, 285);
    QVERIFY(host.showAndSettle());
    host.pane->setValue(250);
    const double top = uictl::Twips::geometry(row).top();

    // The shift follows the difference between old and new value, here 250 - 250 = 0. Applying the
    // value itself again would put the row at 100 and not 350.
    host.pane->setValue(250);
    QCOMPARE(uictl::Twips::geometry(row).top(), top);
    QCOMPARE(top, 600 - 250.0);
}

void TestGlidepane::lowerMaxShiftsContentsBack()
{
    GlidepaneHost host;
    host.pane->setScrollToLast(false);
    QLabel *row = host.place(600, 285);
    QVERIFY(host.showAndSettle());
    host.pane->setValue(900);

    // Lowering Max below the present 900 pulls Value down to 400, and the contents must follow by
    // 500, from -300 to 200, or bar and contents would disagree.
    host.pane->setMax(400);
    QCOMPARE(host.pane->Value(), 400);
    QCOMPARE(uictl::Twips::geometry(row).top(), 600 - 400.0);
}

void TestGlidepane::refreshRestoresRememberedPercent_data()
{
    QTest::addColumn<int>("leftAt");
    QTest::addColumn<float>("percent");
    QTest::addColumn<int>("restored");
    // 2632 of 5264 is 50 %; coming back gives 2632 again plus the fixed 10 twips, 2642.
    QTest::newRow("half way") << 2632 << 50.0f << 2642;
    QTest::newRow("from the top") << 0 << 0.0f << 10;
    // 1760 / 5264 is 33.4 %, remembered as 33. Coming back, 33 % of 5264 is 1737.12, cut to 1737,
    // and the 10 twips make 1747, so the place left isn't met exactly.
    QTest::newRow("a third, cut to the whole percent") << 1760 << 33.0f << 1747;
}

void TestGlidepane::refreshRestoresRememberedPercent()
{
    QFETCH(int, leftAt);
    QFETCH(float, percent);
    QFETCH(int, restored);

    GlidepaneHost host;
    host.pane->setScrollToLast(false);
    QVERIFY(host.showAndSettle());
    // Set after the showing, and with ScrollToLast off, so that Refresh keeps 5264 and doesn't
    // measure this empty frame.
    host.pane->setMax(5264);
    host.pane->setValue(qint16(leftAt));
    // Leaving a position toward the top remembers it.
    host.pane->setValue(0);
    QCOMPARE(host.pane->savedPercent(), percent);

    host.pane->Refresh();
    QCOMPARE(host.pane->Max(), 5264);
    QCOMPARE(host.pane->Value(), restored);
}

void TestGlidepane::refreshRemeasuresAndComesBackPastPosition()
{
    GlidepaneHost host(6492, 3132);
    QLabel *row = host.place(-90, 8436);
    host.pane->setBottomOffset(50);
    QVERIFY(host.showAndSettle());
    host.pane->setValue(2632);

    // Refresh takes the percentage from the present position itself, with no earlier move toward
    // the top. The row stands 2632 higher while this runs, yet Max comes out at the full 5264.
    host.pane->Refresh();
    QCOMPARE(host.pane->savedPercent(), 50.0f);
    QCOMPARE(host.pane->Max(), 5264);
    QCOMPARE(host.pane->Value(), 2642);
    QCOMPARE(uictl::Twips::geometry(row).top(), -90 - 2642.0);
}

void TestGlidepane::savePositionAtTopRemembersOnePercent()
{
    GlidepaneHost host;
    host.pane->setScrollToLast(false);
    QVERIFY(host.showAndSettle());
    host.pane->setMax(5264);
    host.pane->setValue(0);

    // The value returned and the one remembered differ at the top: 0 is returned, but 1 % is
    // stored.
    QCOMPARE(host.pane->SavePosition(), 0.0f);
    QCOMPARE(host.pane->savedPercent(), 1.0f);
    host.pane->Refresh();
    // 1 % of 5264 is 52.64, cut to 52, plus the 10 twips added on every put-back.
    QCOMPARE(host.pane->Value(), 52 + 10);

    host.pane->setValue(1316);
    host.pane->SavePosition();
    QCOMPARE(host.pane->savedPercent(), 25.0f);
}

void TestGlidepane::withoutScrollToLastRangeStaysPut()
{
    GlidepaneHost host;
    host.pane->setScrollToLast(false);
    host.place(0, 9000);
    QVERIFY(host.showAndSettle());
    // Measuring would have given 9000 - 3132 = 5868; 5000 is the Max a frame starts with.
    QCOMPARE(host.pane->Max(), 5000);
    host.pane->Refresh();
    QCOMPARE(host.pane->Max(), 5000);
}

void TestGlidepane::designModeNeverMeasures()
{
    GlidepaneHost host;
    // Set on the form, not on the frame, so the frame has to find it through its parent. It must
    // come before the showing, since that is when the range is first measured.
    uictl::ControlHost::setDesignMode(&host.form, true);
    host.place(0, 9000);
    QVERIFY(host.showAndSettle());
    QCOMPARE(host.pane->Max(), 5000);
    host.pane->Refresh();
    QCOMPARE(host.pane->Max(), 5000);
}

void TestGlidepane::hidingScrollBar()
{
    GlidepaneHost host;
    // isVisible() is true only when the parents are shown too, so the form has to be up before the
    // bar can be checked.
    QVERIFY(host.showAndSettle());
    auto *bar = host.pane->findChild<QScrollBar *>(QStringLiteral("scrvert"));
    host.pane->setScrollBarVisible(false);
    QVERIFY(!bar->isVisible());
    host.pane->setScrollBarVisible(true);
    QVERIFY(bar->isVisible());
}

void TestGlidepane::keepsScrollBarAboveLaterControls()
{
    GlidepaneHost host;
    QVERIFY(host.showAndSettle());
    QLabel *wide = host.place(0, 600);
    // Spans the full width and so covers the bar's place. Qt stacks a later child above its
    // earlier siblings, and the frame has to raise the bar again.
    uictl::Twips::setGeometry(wide, {0, 0, 6492, 600});
    // A child added to a parent already on screen stays hidden until shown, and childAt() passes
    // over hidden children.
    wide->show();
    auto *bar = host.pane->findChild<QScrollBar *>(QStringLiteral("scrvert"));
    QCOMPARE(host.pane->childAt(bar->geometry().center()), bar);
}

// Tabbing to a control below the frame's bottom (or above its top) scrolls it just
// into view; a control already in view moves nothing.
void TestGlidepane::focusScrollsAControlIntoView()
{
    GlidepaneHost host;
    const auto button = [&host](double top) {
        auto *b = new QPushButton(QStringLiteral("row"), host.pane);
        uictl::Twips::setGeometry(b, {150, top, 3000, 285});
        return b;
    };
    QPushButton *top = button(600);
    QPushButton *middle = button(1500);
    QPushButton *low = button(4000);
    // Room under the lowest so the bar reaches past the frame's border.
    host.pane->setBottomOffset(150);
    // The range becomes 4285 + 150 - 3132 = 1303. Without the offset it would end at 1153, which
    // brings the lowest button only to the frame's outer edge.
    QVERIFY(host.showAndSettle());
    host.form.activateWindow();
    // Focus events reach a widget only in the active window; without this wait the scrolling would
    // never be set off.
    QVERIFY(QTest::qWaitForWindowActive(&host.form));
    host.pane->setValue(0);
    // The area inside the border, in the frame's own coordinates. It stays put while the buttons
    // move, so it serves for all the checks below.
    const QRect seen = host.pane->contentsRect();
    const auto inView = [&](QPushButton *b) {
        return seen.contains(QRect(b->mapTo(host.pane, QPoint(0, 0)), b->size()));
    };
    top->setFocus(Qt::TabFocusReason);
    QCOMPARE(host.pane->Value(), 0);

    low->setFocus(Qt::TabFocusReason);
    QVERIFY(inView(low));
    // Just into view: its bottom on the frame's inner bottom.
    QCOMPARE(low->mapTo(host.pane, QPoint(0, 0)).y() + low->height() - 1, seen.bottom());
    const qint16 scrolled = host.pane->Value();
    QVERIFY(scrolled > 0);
    QVERIFY(!inView(top));

    // With Value at most 1303, a button at 1500 is still below the upper edge, so focus must leave
    // the position alone.
    middle->setFocus(Qt::TabFocusReason);
    QCOMPARE(host.pane->Value(), scrolled);
    top->setFocus(Qt::BacktabFocusReason);
    QVERIFY(inView(top));
    QCOMPARE(top->mapTo(host.pane, QPoint(0, 0)).y(), seen.top());
}

QTEST_MAIN(TestGlidepane)
#include "test_glidepane.moc"
