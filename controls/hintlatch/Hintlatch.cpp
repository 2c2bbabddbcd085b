// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hintlatch.h"

#include "HintImage.h"

#include <glidepane/ControlHost.h>
#include <glidepane/ControlInput.h>
#include <glidepane/ControlMessageBox.h>
#include <glidepane/fomAbout.h>
#include <glidepane/PropertyBag.h>
#include <glidepane/Twips.h>

#include <QAction>
#include <QDynamicPropertyChangeEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>

namespace {

// The two default tips serve both setDefaults and readProperties, so a stored set that lacks a tip
// gives the same text as a new instance.
const QString DefaultDownTip = QStringLiteral("Press to hide tips");
const QString DefaultUpTip = QStringLiteral("Press to show tips");
// Size of the picture box in twips. buildFace and setFace share it, so switching moves the box
// without resizing it.
constexpr double PictureWidth = 265;
constexpr double PictureHeight = 280;

// The file name gathered here also titles the warning raised by initProperties.
uictl::AboutFacts hintlatchFacts()
{
    return {QStringLiteral(HINTLATCH_FILE_NAME),
            NAVORIA_CONTROLS_VERSION_MAJOR,
            NAVORIA_CONTROLS_VERSION_MINOR,
            NAVORIA_CONTROLS_VERSION_REVISION,
            QStringLiteral("Hintlatch turns all the tooltips of the controls on its form on or "
                           "off. Operate it in code through its SeeControlsTips property, or let "
                           "the user click its button. A program that adds or removes controls "
                           "at run time must set ChangingParent to True first, and back to False "
                           "once the changes are made."),
            Hintlatch::builtInPicture()};
}

// The count takes in every switch on the form, the new one too: 3 gives "now 3" and "delete 2".
// The caller passes 2 or more, so the second number is at least 1.
QString tooManyWarning(qsizetype count)
{
    return QStringLiteral("Warning!  Only one Hintlatch should be used\ron any one form.  There "
                          "are now %1 Hintlatch\rcontrols on this form. You shloud delete %2 of "
                          "them.")
        .arg(count)
        .arg(count - 1);
}

} // namespace

// The order matters: setDefaults puts a pixmap into m_imgbut, which has no value until buildFace
// has created it.
Hintlatch::Hintlatch(QWidget *parent)
    : QWidget(parent)
{
    buildFace();
    setDefaults();
    watchForm();
}

void Hintlatch::buildFace()
{
    // The exact twip size is set first, then the pixel size is locked. The toolbar and its button
    // below take their size from this widget, so both steps must come before them.
    uictl::Twips::setSize(this, FaceWidth, FaceHeight);
    setFixedSize(uictl::Twips::toPixelRect({0, 0, FaceWidth, FaceHeight}).size());

    m_tbatoggle = new QToolBar(this);
    m_tbatoggle->setObjectName(QStringLiteral("tbatoggle"));
    // Marked parts are left out by formControls, so the face never enters the snapshot of tips.
    uictl::ControlHost::markInnerPart(m_tbatoggle);
    m_tbatoggle->setMovable(false);
    m_tbatoggle->setFloatable(false);
    m_tbatoggle->setContentsMargins(0, 0, 0, 0);
    m_tbatoggle->layout()->setContentsMargins(0, 0, 0, 0);
    m_tbatoggle->setGeometry(rect());
    m_toggle = m_tbatoggle->addAction(QString());
    m_toggle->setObjectName(QStringLiteral("toggle"));
    m_toggle->setCheckable(true);
    // A button that always looks like one: raised while up, sunk while down.
    if (auto *button = qobject_cast<QToolButton *>(m_tbatoggle->widgetForAction(m_toggle))) {
        button->setAutoRaise(false);
        button->setFixedSize(size());
    }
    // The picture covers nearly all of the button; a click on its rim counts the same.
    connect(m_toggle, &QAction::triggered, this, &Hintlatch::tbatoggle_ButtonClick);

    // Created after the toolbar, the box is stacked above it and takes the mouse there. It starts
    // in the raised place; the first showState moves it to match the state.
    m_picbut = new QWidget(this);
    m_picbut->setObjectName(QStringLiteral("picbut"));
    uictl::ControlHost::markInnerPart(m_picbut);
    uictl::Twips::setGeometry(m_picbut, {PictureUp, QSizeF(PictureWidth, PictureHeight)});
    m_imgbut = new HintImage(m_picbut);
    m_imgbut->setObjectName(QStringLiteral("imgbut"));
    m_imgbut->setGeometry(m_picbut->rect());
    // Click goes through imgbut_Click, which raises it and then decides about switching; the other
    // mouse signals are passed straight on.
    connect(m_imgbut, &HintImage::Click, this, &Hintlatch::imgbut_Click);
    connect(m_imgbut, &HintImage::DblClick, this, &Hintlatch::DblClick);
    connect(m_imgbut, &HintImage::MouseDown, this, &Hintlatch::MouseDown);
    connect(m_imgbut, &HintImage::MouseMove, this, &Hintlatch::MouseMove);
    connect(m_imgbut, &HintImage::MouseUp, this, &Hintlatch::MouseUp);
}

// Sets fields and the picture only: the form's tips stay untouched and no PropertyChanged is
// raised. Enabled, MousePointer and MouseIcon keep their values.
void Hintlatch::setDefaults()
{
    m_seeControlsTips = true;
    m_changingParent = false;
    m_buttonDownTip = DefaultDownTip;
    m_buttonUpTip = DefaultUpTip;
    m_imgbut->setPixmap(builtInPicture());
}

void Hintlatch::about()
{
    uictl::fomAbout::showModal(hintlatchFacts(), this);
}

// Suspends the switch between true and false. Restoring on true also resets m_tipsCleared, and
// that lets the snapshot on false take the real tips, including those of controls added in
// between. On a form being edited only the flag is stored.
void Hintlatch::setChangingParent(bool changing)
{
    // Stored before the branches, because applyState does nothing while the flag is still true.
    m_changingParent = changing;
    if (isRunning()) {
        if (changing) {
            // The host works on the real tips while it changes its controls.
            restoreTips();
            m_tbatoggle->setEnabled(false);
        } else {
            takeSnapshot();
            m_tbatoggle->setEnabled(true);
            applyState();
        }
    }
    emit PropertyChanged(QStringLiteral("ChangingParent"));
}

// Not const, since reading acts on the form: with the tips on, a tip the host changed after the
// last snapshot goes back to its saved text.
bool Hintlatch::SeeControlsTips()
{
    applyState();
    return m_seeControlsTips;
}

void Hintlatch::setSeeControlsTips(bool see)
{
    // Kept even when applyState holds back; the value then takes effect when ChangingParent
    // returns to false.
    m_seeControlsTips = see;
    applyState();
    emit PropertyChanged(QStringLiteral("SeeControlsTips"));
}

// Only stored here; the image takes the text at the next setFace, as with ButtonUpTip.
void Hintlatch::setButtonDownTip(const QString &tip)
{
    m_buttonDownTip = tip;
    emit PropertyChanged(QStringLiteral("ButtonDownTip"));
}

void Hintlatch::setButtonUpTip(const QString &tip)
{
    m_buttonUpTip = tip;
    emit PropertyChanged(QStringLiteral("ButtonUpTip"));
}

void Hintlatch::setEnabledProperty(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QPixmap Hintlatch::Picture() const
{
    return m_imgbut->pixmap();
}

void Hintlatch::setPicture(const QPixmap &picture)
{
    m_imgbut->setPixmap(picture);
    emit PropertyChanged(QStringLiteral("Picture"));
}

void Hintlatch::setMousePointer(qint16 pointer)
{
    m_mousePointer = pointer;
    // Both pointer setters pass on both values, so the host may set them in either order.
    uictl::ControlInput::applyPointer(m_imgbut, m_mousePointer, m_mouseIcon);
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

void Hintlatch::setMouseIcon(const QPixmap &icon)
{
    m_mouseIcon = icon;
    uictl::ControlInput::applyPointer(m_imgbut, m_mousePointer, m_mouseIcon);
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void Hintlatch::initProperties()
{
    if (!isRunning()) {
        // The search includes this instance when it sits on a form, so a lone switch counts 1 and
        // stays silent.
        const qsizetype count = window()->findChildren<Hintlatch *>().size();
        if (count > 1) {
            uictl::ControlMessageBox::show(this, tooManyWarning(count),
                                           uictl::ControlMessageBox::Critical,
                                           hintlatchFacts().fileName);
        }
    }
    setDefaults();
}

// Loads the fields without raising PropertyChanged or touching the form's tips; the state reaches
// the form at its next showing.
void Hintlatch::readProperties(const uictl::PropertyBag &bag)
{
    m_seeControlsTips = bag.readProperty(QStringLiteral("SeeControlsTips"), true).toBool();
    m_changingParent = bag.readProperty(QStringLiteral("ChangingParent"), false).toBool();
    m_buttonDownTip = bag.readProperty(QStringLiteral("ButtonDownTip"), DefaultDownTip).toString();
    m_buttonUpTip = bag.readProperty(QStringLiteral("ButtonUpTip"), DefaultUpTip).toString();
    setEnabled(bag.readProperty(QStringLiteral("Enabled"), true).toBool());
    // No default is given, so a set without a picture leaves the image empty rather than showing
    // the built-in one.
    m_imgbut->setPixmap(bag.readProperty(QStringLiteral("Picture")).value<QPixmap>());
    m_mouseIcon = bag.readProperty(QStringLiteral("MouseIcon")).value<QPixmap>();
    m_mousePointer =
        static_cast<qint16>(bag.readProperty(QStringLiteral("MousePointer"), 0).toInt());
    uictl::ControlInput::applyPointer(m_imgbut, m_mousePointer, m_mouseIcon);
}

void Hintlatch::writeProperties(uictl::PropertyBag &bag) const
{
    bag.writeProperty(QStringLiteral("SeeControlsTips"), m_seeControlsTips);
    bag.writeProperty(QStringLiteral("ChangingParent"), m_changingParent);
    bag.writeProperty(QStringLiteral("ButtonDownTip"), m_buttonDownTip);
    bag.writeProperty(QStringLiteral("ButtonUpTip"), m_buttonUpTip);
    bag.writeProperty(QStringLiteral("Enabled"), isEnabled());
    bag.writeProperty(QStringLiteral("Picture"), Picture());
    bag.writeProperty(QStringLiteral("MouseIcon"), m_mouseIcon);
    bag.writeProperty(QStringLiteral("MousePointer"), QVariant::fromValue(m_mousePointer));
}

// At 15 twips to the pixel, the box of 265 by 280 twips is about 18 by 19 pixels, half of the 36
// by 38 drawn here.
QPixmap Hintlatch::builtInPicture()
{
    // A tooltip balloon, drawn at twice the size it is shown at so it scales down cleanly.
    QPixmap picture(36, 38);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(2, 3, 32, 22), 5, 5);
    QPainterPath tail;
    tail.moveTo(9, 23);
    tail.lineTo(7, 34);
    tail.lineTo(17, 24);
    tail.closeSubpath();
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.setBrush(QColor(0xFF, 0xFF, 0xC0));
    // The tail starts inside the balloon, so uniting the two paths gives one outline with no line
    // across the joint.
    painter.drawPath(balloon.united(tail));
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 2.5));
    painter.drawLine(QPointF(8, 10), QPointF(28, 10));
    painter.drawLine(QPointF(8, 17), QPointF(22, 17));
    return picture;
}

bool Hintlatch::isButtonDown() const
{
    return m_toggle->isChecked();
}

QPointF Hintlatch::pictureBoxPosition() const
{
    return uictl::Twips::geometry(m_picbut).topLeft();
}

QString Hintlatch::imageToolTip() const
{
    return m_imgbut->toolTip();
}

bool Hintlatch::event(QEvent *event)
{
    switch (event->type()) {
    // With a new parent the switch may sit on another form, whose showing it must now follow.
    case QEvent::ParentChange:
        watchForm();
        break;
    // The size check also ends the recursion: an event raised by the correction finds 348 by 324
    // and changes nothing.
    case QEvent::DynamicPropertyChange:
        // A request in twips for another size is put back like any other resize.
        if (static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() ==
                uictl::Twips::ExactGeometryProperty &&
            uictl::Twips::geometry(this).size() != QSizeF(FaceWidth, FaceHeight))
            uictl::Twips::setSize(this, FaceWidth, FaceHeight);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Only looks on: the form still receives its Show event.
bool Hintlatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedForm && event->type() == QEvent::Show)
        Shown();
    return QWidget::eventFilter(watched, event);
}

// Covers a visible switch. If the form's Show event also calls Shown, the second run does no harm:
// cleared tips are not snapshotted, and shown ones are saved again unchanged.
void Hintlatch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Shown();
}

void Hintlatch::tbatoggle_ButtonClick()
{
    // The button flipped itself; whether the switch turns is the click's to decide.
    m_toggle->setChecked(!m_toggle->isChecked());
    imgbut_Click();
}

void Hintlatch::imgbut_Click()
{
    // Raised before anything changes, so a handler still sees the old state. The running and
    // ChangingParent checks come afterwards and respect what the handler has set.
    emit Click();
    // While the host changes its controls the switch stays as it is, or the snapshot
    // renewed afterwards would take the cleared tips.
    if (!isRunning() || m_changingParent)
        return;
    // A click flips the state without raising PropertyChanged, unlike the setter.
    m_seeControlsTips = !m_seeControlsTips;
    showState();
}

// The switch is usually kept hidden, so the showing of its form counts as its own.
void Hintlatch::watchForm()
{
    QWidget *form = window();
    // Leaves at once for the same form, so the filter is not installed again.
    if (form == m_watchedForm)
        return;
    if (m_watchedForm)
        m_watchedForm->removeEventFilter(this);
    // Without a parent, window() is the switch itself; its own showEvent then suffices.
    m_watchedForm = form != this ? form : nullptr;
    if (m_watchedForm)
        m_watchedForm->installEventFilter(this);
}

void Hintlatch::Shown()
{
    if (!isRunning())
        return;
    takeSnapshot();
    showState();
}

void Hintlatch::takeSnapshot()
{
    // Taken while the tips are cleared, a snapshot would hold empty texts and a later
    // switch back on could never restore them: the last one taken with real tips stays.
    if (m_tipsCleared)
        return;
    // Rebuilt from scratch, so removed controls drop out and new ones come in.
    m_savedTips.clear();
    for (QWidget *control : formControls())
        m_savedTips.append({control, control->toolTip()});
    // A flag rather than a test for an empty list, because a form without controls has a valid
    // empty snapshot.
    m_hasSnapshot = true;
}

// The guarded way to showState, used by the property setters and the SeeControlsTips getter.
void Hintlatch::applyState()
{
    if (isRunning() && !m_changingParent)
        showState();
}

void Hintlatch::showState()
{
    // Needed when the state is set before the form was ever shown: the tips must be saved before
    // clearTips empties them.
    if (!m_hasSnapshot)
        takeSnapshot();
    setFace(m_seeControlsTips);
    if (m_seeControlsTips)
        restoreTips();
    else
        clearTips();
}

void Hintlatch::restoreTips()
{
    for (const SavedTip &saved : std::as_const(m_savedTips)) {
        // The pointer turns null when its control is deleted, so such entries are skipped.
        if (saved.control)
            saved.control->setToolTip(saved.tip);
    }
    m_tipsCleared = false;
}

// Empties the controls but keeps the saved texts. Controls added since the snapshot are not in the
// list and keep their tips.
void Hintlatch::clearTips()
{
    for (const SavedTip &saved : std::as_const(m_savedTips)) {
        if (saved.control)
            saved.control->setToolTip(QString());
    }
    m_tipsCleared = true;
}

// Down stands for tips shown. The box then moves 18 twips right and down, from (25, 30) to (43,
// 48). Checking the action from code does not emit triggered, so this cannot start another click.
void Hintlatch::setFace(bool down)
{
    m_toggle->setChecked(down);
    m_imgbut->setToolTip(down ? m_buttonDownTip : m_buttonUpTip);
    uictl::Twips::setGeometry(
        m_picbut, {down ? PictureDown : PictureUp, QSizeF(PictureWidth, PictureHeight)});
}

bool Hintlatch::isRunning() const
{
    return uictl::ControlHost::isRunning(this);
}

// Every control of the form in the order the form holds them, nested ones included; the
// parts of the controls themselves (this switch's face among them) are not controls.
QList<QWidget *> Hintlatch::formControls() const
{
    QWidget *form = window();
    QList<QWidget *> controls;
    for (QWidget *control : form->findChildren<QWidget *>()) {
        // The window test leaves out the contents of child dialogs, which findChildren also
        // returns.
        if (control->window() == form && !uictl::ControlHost::isInnerPart(control))
            controls.append(control);
    }
    return controls;
}
