// SPDX-License-Identifier: GPL-3.0-or-later
// The tip switch: clearing and restoring a form's tooltips, the snapshot across
// ChangingParent and across hiding and showing the form, clicks, the fixed face and
// the warning for more than one switch on a form being edited.

#include <glidepane/ControlHost.h>
#include <glidepane/ControlMessageBox.h>
#include <glidepane/Glidepane.h>
#include <glidepane/PropertyBag.h>
#include <glidepane/Twips.h>
#include <hintlatch/Hintlatch.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace {

// A host form with two tipped controls (one nested in a panel), one without a tip, and
// the switch kept hidden as the program's screens keep theirs.
struct TipsForm
{
    // The controls are children of the form and are deleted with it. Hiding the switch explicitly
    // keeps it hidden when the form is shown, so it has to learn of the showing through its event
    // filter.
    TipsForm()
    {
        calc = new QPushButton(QStringLiteral("Calculate"), &form);
        calc->setToolTip(QStringLiteral("Calculate course"));
        auto *panel = new QWidget(&form);
        heading = new QLabel(QStringLiteral("271 Deg"), panel);
        heading->setToolTip(QStringLiteral("Magnetic heading"));
        plain = new QLineEdit(&form);
        latch = new Hintlatch(&form);
        latch->hide();
    }

    // The untipped field is checked too: restoring must not give it a text.
    bool tipsShown() const
    {
        return calc->toolTip() == QStringLiteral("Calculate course") &&
               heading->toolTip() == QStringLiteral("Magnetic heading") &&
               plain->toolTip().isEmpty();
    }
    bool tipsCleared() const
    {
        return calc->toolTip().isEmpty() && heading->toolTip().isEmpty() &&
               plain->toolTip().isEmpty();
    }
    // The image is private to the switch, so the tests reach it by its object name; the search
    // also goes into nested widgets.
    QWidget *image() const { return latch->findChild<QWidget *>(QStringLiteral("imgbut")); }

    QWidget form;
    QPushButton *calc;
    QLabel *heading;
    QLineEdit *plain;
    Hintlatch *latch;
};

// One recorded call of the message box, kept for the tests to compare.
struct Message
{
    QString text;
    int style;
    QString title;
};

} // namespace

class TestHintlatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchesTipsOffAndOn();
    void formWithoutTipsChangesOnlyButton();
    void settingShownTwiceRestoresAgain();
    void changingParentSuspendsAndRenews();
    void clickWhileChangingParentLeavesSwitch();
    void clickTogglesAfterRaisingClick();
    void clickWhileEditingChangesNothing();
    void tipsSurviveHidingAndShowingForm();
    void tipsClearedBeforeFirstShowingComeBack();
    void removedControlIsPassedOver();
    void reachesControlsInsideScrollingFrame();
    void warnsOfMoreThanOneSwitchWhileEditing();
    void noWarningWhenRunning();
    void keepsItsSize_data();
    void keepsItsSize();
    void writesPropertiesWithDefaults();
    void readsStoredPropertiesWithoutRegardToCase();
    void showsItsAboutDialog();

private:
    // Filled by the function that init installs and emptied before each test.
    std::vector<Message> m_messages;
};

// Runs before every test. Message boxes are replaced by a recorder that answers Ok at once, so no
// test waits for a user and each can check the text, style and title.
void TestHintlatch::init()
{
    m_messages.clear();
    uictl::ControlMessageBox::setFunction(
        [this](QWidget *, const QString &text, int style, const QString &title) {
            m_messages.push_back({text, style, title});
            return int(uictl::ControlMessageBox::Ok);
        });
}

void TestHintlatch::cleanup()
{
    // The recorder holds a pointer to this object, so it is taken out again after each test.
    uictl::ControlMessageBox::setFunction({});
}

// Goes through off and on once, checking the tips, the button, the place of the picture and its
// own tooltip. The switch starts on, so the form shows its tips and the button is down before
// anything is set.
void TestHintlatch::switchesTipsOffAndOn()
{
    TipsForm host;
    host.form.show();
    QVERIFY(host.tipsShown());
    QVERIFY(host.latch->isButtonDown());
    QSignalSpy changed(host.latch, &Hintlatch::PropertyChanged);

    host.latch->setSeeControlsTips(false);
    QVERIFY(host.tipsCleared());
    QVERIFY(!host.latch->isButtonDown());
    QCOMPARE(host.latch->pictureBoxPosition(), QPointF(25, 30));
    QCOMPARE(host.latch->imageToolTip(), QStringLiteral("Press to show tips"));

    host.latch->setSeeControlsTips(true);
    QVERIFY(host.tipsShown());
    QVERIFY(host.latch->isButtonDown());
    QCOMPARE(host.latch->pictureBoxPosition(), QPointF(43, 48));
    QCOMPARE(host.latch->imageToolTip(), QStringLiteral("Press to hide tips"));
    // One signal for each of the two sets; index 1 is the second of them.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("SeeControlsTips"));
}

// With nothing to clear or restore, only the button may change, and an empty tip must come back
// empty.
void TestHintlatch::formWithoutTipsChangesOnlyButton()
{
    QWidget form;
    auto *button = new QPushButton(QStringLiteral("Go"), &form);
    auto *latch = new Hintlatch(&form);
    form.show();

    latch->setSeeControlsTips(false);
    QVERIFY(!latch->isButtonDown());
    QVERIFY(button->toolTip().isEmpty());
    latch->setSeeControlsTips(true);
    QVERIFY(latch->isButtonDown());
    QVERIFY(button->toolTip().isEmpty());
}

// Setting the value it already has is not skipped: the snapshot taken at the showing is written
// again and replaces the text changed in between.
void TestHintlatch::settingShownTwiceRestoresAgain()
{
    TipsForm host;
    host.form.show();
    host.latch->setSeeControlsTips(true);
    host.calc->setToolTip(QStringLiteral("changed meanwhile"));

    host.latch->setSeeControlsTips(true);
    QCOMPARE(host.latch->pictureBoxPosition(), QPointF(43, 48));
    QVERIFY(host.tipsShown());
}

// Follows one bracket with the switch off: true brings the real tips back, a control is added, and
// false takes a new snapshot and clears again. The added control's tip must then return with the
// others.
void TestHintlatch::changingParentSuspendsAndRenews()
{
    TipsForm host;
    host.form.show();
    host.latch->setSeeControlsTips(false);

    host.latch->setChangingParent(true);
    // The host works on its real tips, and the switch is out of reach.
    QVERIFY(host.tipsShown());
    QVERIFY(!host.latch->findChild<QToolBar *>(QStringLiteral("tbatoggle"))->isEnabled());
    auto *added = new QPushButton(QStringLiteral("Added"), &host.form);
    added->setToolTip(QStringLiteral("Added at run time"));
    // During the bracket the value is stored but not applied, so the tips stay visible.
    host.latch->setSeeControlsTips(false);
    QVERIFY(host.tipsShown());
    QVERIFY(added->toolTip() == QStringLiteral("Added at run time"));

    host.latch->setChangingParent(false);
    QVERIFY(host.latch->findChild<QToolBar *>(QStringLiteral("tbatoggle"))->isEnabled());
    QVERIFY(host.tipsCleared());
    QVERIFY(added->toolTip().isEmpty());

    // The added tip can only return if the snapshot was renewed while the tips were real.
    host.latch->setSeeControlsTips(true);
    QVERIFY(host.tipsShown());
    QCOMPARE(added->toolTip(), QStringLiteral("Added at run time"));
}

// Click is still raised during the bracket, but the state must not flip. After the bracket the
// switch is therefore still on.
void TestHintlatch::clickWhileChangingParentLeavesSwitch()
{
    TipsForm host;
    host.form.show();
    host.latch->setChangingParent(true);
    QSignalSpy clicks(host.latch, &Hintlatch::Click);

    QTest::mouseClick(host.image(), Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(host.tipsShown());

    host.latch->setChangingParent(false);
    QVERIFY(host.latch->SeeControlsTips());
    QVERIFY(host.tipsShown());
}

// Records the state from inside the Click handler to prove the order: the signal comes first,
// while tips and button are unchanged, and the switch turns afterwards.
void TestHintlatch::clickTogglesAfterRaisingClick()
{
    TipsForm host;
    host.latch->show();
    host.form.show();
    QSignalSpy changed(host.latch, &Hintlatch::PropertyChanged);
    QSignalSpy down(host.latch, &Hintlatch::MouseDown);
    QSignalSpy up(host.latch, &Hintlatch::MouseUp);
    bool shownAtClick = false;
    connect(host.latch, &Hintlatch::Click, this,
            [&] { shownAtClick = host.tipsShown() && host.latch->isButtonDown(); });

    // The point (4, 6) in pixels arrives as (60, 90), at 15 twips to the pixel. The left button is
    // reported as 1 and Alt as shift value 4.
    QTest::mouseClick(host.image(), Qt::LeftButton, Qt::AltModifier, QPoint(4, 6));
    QVERIFY(shownAtClick);
    QCOMPARE(down.count(), 1);
    QCOMPARE(up.count(), 1);
    QCOMPARE(down.at(0).at(0).value<qint16>(), 1);
    QCOMPARE(down.at(0).at(1).value<qint16>(), 4);
    QCOMPARE(down.at(0).at(2).toFloat(), 60.0f);
    QCOMPARE(down.at(0).at(3).toFloat(), 90.0f);
    QVERIFY(host.tipsCleared());
    QVERIFY(!host.latch->isButtonDown());
    QCOMPARE(host.latch->pictureBoxPosition(), QPointF(25, 30));

    QTest::mouseClick(host.image(), Qt::LeftButton);
    QVERIFY(host.tipsShown());
    QCOMPARE(host.latch->pictureBoxPosition(), QPointF(43, 48));
    // Clicks turn the switch without reporting a property change.
    QCOMPARE(changed.count(), 0);
}

// In design mode a click is raised to the host, but tips, picture place and state stay as they
// were.
void TestHintlatch::clickWhileEditingChangesNothing()
{
    TipsForm host;
    uictl::ControlHost::setDesignMode(&host.form, true);
    host.latch->show();
    host.form.show();
    // Noted beforehand rather than compared with a fixed place, because while editing the face is
    // not moved to match the state.
    const QPointF place = host.latch->pictureBoxPosition();
    QSignalSpy clicks(host.latch, &Hintlatch::Click);

    QTest::mouseClick(host.image(), Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(host.tipsShown());
    QCOMPARE(host.latch->pictureBoxPosition(), place);
    QVERIFY(host.latch->SeeControlsTips());
}

void TestHintlatch::tipsSurviveHidingAndShowingForm()
{
    TipsForm host;
    host.form.show();
    host.latch->setSeeControlsTips(false);

    // Showing the form again with the tips cleared must not replace the snapshot with empty texts;
    // otherwise the restore below would find nothing.
    host.form.hide();
    host.form.show();
    QVERIFY(host.tipsCleared());
    host.latch->setSeeControlsTips(true);
    QVERIFY(host.tipsShown());

    // A tip the host changed while the tips were shown is renewed at the next showing.
    host.calc->setToolTip(QStringLiteral("Calculate course and distance"));
    // This time the tips are real at the showing, so the snapshot is renewed and takes the longer
    // text. Off and on then brings back that text, not the first one.
    host.form.hide();
    host.form.show();
    host.latch->setSeeControlsTips(false);
    host.latch->setSeeControlsTips(true);
    QCOMPARE(host.calc->toolTip(), QStringLiteral("Calculate course and distance"));
}

// The switch is turned off before any showing, so it has to take its snapshot at that moment. The
// later showing must keep that snapshot, since the tips are already cleared.
void TestHintlatch::tipsClearedBeforeFirstShowingComeBack()
{
    TipsForm host;
    host.latch->setSeeControlsTips(false);
    QVERIFY(host.tipsCleared());

    host.form.show();
    QVERIFY(host.tipsCleared());
    host.latch->setSeeControlsTips(true);
    QVERIFY(host.tipsShown());
}

void TestHintlatch::removedControlIsPassedOver()
{
    TipsForm host;
    host.form.show();
    // Deleted after the showing, so the snapshot still has an entry for it, whose pointer is now
    // null. From here the tests on the heading are made directly, because tipsShown and
    // tipsCleared would use the deleted button.
    delete host.calc;
    host.calc = nullptr;

    host.latch->setSeeControlsTips(false);
    QVERIFY(host.heading->toolTip().isEmpty());
    host.latch->setSeeControlsTips(true);
    QCOMPARE(host.heading->toolTip(), QStringLiteral("Magnetic heading"));
}

// The label lies inside the frame but belongs to the same window, so the switch must reach it. The
// frame's own scroll bar is given a tip to show that it is passed over.
void TestHintlatch::reachesControlsInsideScrollingFrame()
{
    TipsForm host;
    auto *pane = new Glidepane(&host.form);
    auto *row = new QLabel(QStringLiteral("EGLL"), pane);
    row->setToolTip(QStringLiteral("London Heathrow"));
    auto *bar = pane->findChild<QWidget *>(QStringLiteral("scrvert"));
    bar->setToolTip(QStringLiteral("not the form's own"));
    host.form.show();

    host.latch->setSeeControlsTips(false);
    QVERIFY(row->toolTip().isEmpty());
    // The frame's scroll bar is a part of the frame, not a control of the form.
    QVERIFY(uictl::ControlHost::isInnerPart(bar));
    QCOMPARE(bar->toolTip(), QStringLiteral("not the form's own"));
    host.latch->setSeeControlsTips(true);
    QCOMPARE(row->toolTip(), QStringLiteral("London Heathrow"));
}

// Each new instance counts itself: the first finds 1 and says nothing, the second finds 2 and the
// third 3, which makes two messages.
void TestHintlatch::warnsOfMoreThanOneSwitchWhileEditing()
{
    QWidget form;
    uictl::ControlHost::setDesignMode(&form, true);
    (new Hintlatch(&form))->initProperties();
    QVERIFY(m_messages.empty());

    (new Hintlatch(&form))->initProperties();
    (new Hintlatch(&form))->initProperties();
    QCOMPARE(m_messages.size(), std::size_t(2));
    QCOMPARE(m_messages.at(0).text,
             QStringLiteral("Warning!  Only one Hintlatch should be used\ron any one form.  "
                            "There are now 2 Hintlatch\rcontrols on this form. You shloud "
                            "delete 1 of them."));
    QCOMPARE(m_messages.at(1).text,
             QStringLiteral("Warning!  Only one Hintlatch should be used\ron any one form.  "
                            "There are now 3 Hintlatch\rcontrols on this form. You shloud "
                            "delete 2 of them."));
    // The style recorded for a critical message; the title is the library's file name.
    QCOMPARE(m_messages.at(0).style, 16);
    QCOMPARE(m_messages.at(0).title, QStringLiteral("libhintlatch.so"));
}

// The same two switches as in the editing case, but without design mode, so the count is not even
// made.
void TestHintlatch::noWarningWhenRunning()
{
    QWidget form;
    (new Hintlatch(&form))->initProperties();
    (new Hintlatch(&form))->initProperties();
    QVERIFY(m_messages.empty());
}

// Requests in twips above and below the fixed size, and an empty one.
void TestHintlatch::keepsItsSize_data()
{
    QTest::addColumn<QRectF>("requested");
    QTest::newRow("larger") << QRectF(0, 0, 5000, 4000);
    QTest::newRow("smaller") << QRectF(120, 60, 15, 15);
    QTest::newRow("nothing") << QRectF(0, 0, 0, 0);
}

// Tries both ways to another size. The request in twips is corrected by the switch's event
// handler, while the plain resize in pixels is held by the fixed size. Only the size is compared,
// not the position.
void TestHintlatch::keepsItsSize()
{
    QFETCH(QRectF, requested);
    QWidget form;
    auto *latch = new Hintlatch(&form);
    form.show();

    uictl::Twips::setGeometry(latch, requested);
    QCOMPARE(uictl::Twips::geometry(latch).size(), QSizeF(348, 324));
    latch->resize(uictl::Twips::toPixelRect(requested).size());
    QCOMPARE(uictl::Twips::geometry(latch).size(), QSizeF(348, 324));
}

// A switch without a parent is enough, since writing needs no form. The names are compared as a
// list, so their order must follow writeProperties.
void TestHintlatch::writesPropertiesWithDefaults()
{
    Hintlatch latch;
    uictl::PropertyBag bag;
    latch.writeProperties(bag);

    QCOMPARE(bag.names(),
             (QStringList{QStringLiteral("SeeControlsTips"), QStringLiteral("ChangingParent"),
                          QStringLiteral("ButtonDownTip"), QStringLiteral("ButtonUpTip"),
                          QStringLiteral("Enabled"), QStringLiteral("Picture"),
                          QStringLiteral("MouseIcon"), QStringLiteral("MousePointer")}));
    QCOMPARE(bag.readProperty(QStringLiteral("SeeControlsTips")).toBool(), true);
    QCOMPARE(bag.readProperty(QStringLiteral("ChangingParent")).toBool(), false);
    QCOMPARE(bag.readProperty(QStringLiteral("ButtonDownTip")).toString(),
             QStringLiteral("Press to hide tips"));
    QCOMPARE(bag.readProperty(QStringLiteral("ButtonUpTip")).toString(),
             QStringLiteral("Press to show tips"));
    QCOMPARE(bag.readProperty(QStringLiteral("Enabled")).toBool(), true);
    // A new instance shows its built-in picture.
    QVERIFY(!bag.readProperty(QStringLiteral("Picture")).value<QPixmap>().isNull());
    QCOMPARE(bag.readProperty(QStringLiteral("MousePointer")).toInt(), 0);
}

// The bag holds three entries under names in other cases. They must be found all the same, while
// the missing ones fall back to their defaults; a missing picture leaves the image empty.
void TestHintlatch::readsStoredPropertiesWithoutRegardToCase()
{
    uictl::PropertyBag bag;
    bag.writeProperty(QStringLiteral("seecontrolstips"), false);
    bag.writeProperty(QStringLiteral("BUTTONUPTIP"), QStringLiteral("Tips are off"));
    bag.writeProperty(QStringLiteral("enabled"), false);

    TipsForm host;
    host.latch->readProperties(bag);
    QCOMPARE(host.latch->ButtonUpTip(), QStringLiteral("Tips are off"));
    QCOMPARE(host.latch->ButtonDownTip(), QStringLiteral("Press to hide tips"));
    QVERIFY(!host.latch->Enabled());
    QVERIFY(host.latch->Picture().isNull());
    QVERIFY(!host.latch->ChangingParent());

    // Reading changed only the fields; the stored state and tip reach the form with this showing.
    host.form.show();
    QVERIFY(host.tipsCleared());
    QCOMPARE(host.latch->imageToolTip(), QStringLiteral("Tips are off"));
}

// about() blocks until its dialog closes, so the checks inside it are queued beforehand and run
// from the dialog's own event loop.
void TestHintlatch::showsItsAboutDialog()
{
    Hintlatch latch;
    QString caption;
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        // Taken before the dialog is closed. The second about() must return after a message
        // instead of opening another dialog, and closing the first then lets the outer call
        // return.
        caption = dialog->windowTitle();
        latch.about();
        dialog->close();
    });

    latch.about();
    QCOMPARE(caption, QStringLiteral("About libhintlatch.so"));
    // Exactly one message: the outer call opened the dialog and only the nested one was turned
    // away.
    QCOMPARE(m_messages.size(), std::size_t(1));
    QCOMPARE(m_messages.at(0).text,
             QStringLiteral("The about box is already shown on your screen.."));
    QCOMPARE(m_messages.at(0).title, QStringLiteral("libhintlatch.so"));
}

// Supplies main with an application object, which widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestHintlatch)
#include "test_hintlatch.moc"
