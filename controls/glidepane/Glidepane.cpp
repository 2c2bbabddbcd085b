// SPDX-License-Identifier: GPL-3.0-or-later
#include "Glidepane.h"

#include "ControlHost.h"
#include "ControlInput.h"
#include "fomAbout.h"
#include "LineShape.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "Twips.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The width the fixed single border takes from the scroll bar's room.
constexpr double BorderAllowance = 45;

// Clamps before the cast, so 40000 becomes 32767 instead of wrapping round to a negative number.
qint16 toShort(double value)
{
    const double clamped = std::clamp(value, double(std::numeric_limits<qint16>::min()),
                                      double(std::numeric_limits<qint16>::max()));
    // Taken to the nearest whole number, halves to the even one.
    return static_cast<qint16>(std::nearbyint(clamped));
}

QPixmap glidepaneIcon()
{
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    painter.drawRect(1, 1, 29, 29);
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawRect(22, 1, 8, 29);
    painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    painter.drawRect(22, 9, 8, 9);
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    // y takes the values 7, 13, 19 and 25, which gives four lines.
    for (int y = 7; y < 30; y += 6)
        painter.drawLine(5, y, 18, y);
    return icon;
}

uictl::AboutFacts glidepaneFacts()
{
    return {QStringLiteral(GLIDEPANE_FILE_NAME),
            NAVORIA_CONTROLS_VERSION_MAJOR,
            NAVORIA_CONTROLS_VERSION_MINOR,
            NAVORIA_CONTROLS_VERSION_REVISION,
            QStringLiteral("Glidepane works like a normal frame, and in addition lets the user "
                           "scroll the controls placed in it up and down with its scroll bar. "
                           "A developer can therefore place controls beneath the bottom of the "
                           "frame and save space on the window."),
            glidepaneIcon()};
}

} // namespace

// A frame that scrolls by moving its child controls itself whenever the scroll bar changes value.
// The bar counts in twips, m_max is the measured or given range, and m_lastValue is the bar value
// the contents were last moved to. The place to return to is kept as a percentage in
// m_savedPercent.
Glidepane::Glidepane(QWidget *parent)
    : QFrame(parent)
    , m_backColor(uictl::OleColor::ButtonFace)
{
    // Made in the body: placing a child already asks for the scroll bar (event()).
    m_scrvert = new QScrollBar(Qt::Vertical, this);
    m_timputback = new QTimer(this);
    m_scrvert->setObjectName(QStringLiteral("scrvert"));
    uictl::ControlHost::markInnerPart(m_scrvert);
    // Range and steps are set before valueChanged is connected, so setting them up moves no
    // contents.
    m_scrvert->setRange(0, m_max);
    m_scrvert->setSingleStep(50);
    m_scrvert->setPageStep(500);
    connect(m_scrvert, &QScrollBar::valueChanged, this, &Glidepane::scrvert_Change);

    m_timputback->setObjectName(QStringLiteral("timputback"));
    // A single shot from the event loop lets the resize that started it finish before Refresh
    // measures anything.
    m_timputback->setSingleShot(true);
    m_timputback->setInterval(1);
    connect(m_timputback, &QTimer::timeout, this, &Glidepane::timputback_Timer);
    // This signal covers the whole application, so bringIntoView has to sort out the focus changes
    // that concern this frame.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { bringIntoView(now); });

    // Without tracking, Qt would deliver moves only while a button is held, and MouseMove would
    // stay silent for plain hovering.
    setMouseTracking(true);
    applyBackColor();
    // The border comes before the bar, because placeScrollBar reads the frame width that the
    // border sets.
    applyBorderStyle();
    placeScrollBar();
}

void Glidepane::about()
{
    uictl::fomAbout::showModal(glidepaneFacts(), this);
}

void Glidepane::setBackColor(quint32 color)
{
    m_backColor = color;
    applyBackColor();
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void Glidepane::setBorderStyle(GpaneBorderStyle style)
{
    m_borderStyle = style;
    applyBorderStyle();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void Glidepane::setMouseIcon(const QPixmap &icon)
{
    m_mouseIcon = icon;
    // Both this setter and setMousePointer apply the pair again, so icon and code may be set in
    // either order.
    uictl::ControlInput::applyPointer(this, m_mousePointer, m_mouseIcon);
    emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void Glidepane::setMousePointer(GpaneMousePointer pointer)
{
    m_mousePointer = pointer;
    uictl::ControlInput::applyPointer(this, m_mousePointer, m_mouseIcon);
    emit PropertyChanged(QStringLiteral("MousePointer"));
}

void Glidepane::setEnabledProperty(bool enabled)
{
    setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

// X and Y are twips from the frame's top left corner; whichever is missing is taken from the mouse
// position. The call returns only once the menu has closed.
void Glidepane::PopupMenu(QMenu *Menu, std::optional<qint16> Flags, std::optional<float> X,
                          std::optional<float> Y, QAction *DefaultMenu)
{
    if (!Menu)
        return;
    if (DefaultMenu)
        Menu->setDefaultAction(DefaultMenu);
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    QPoint at(X ? uictl::Twips::toWholePixels(*X) : mouse.x(),
              Y ? uictl::Twips::toWholePixels(*Y) : mouse.y());
    at = mapToGlobal(at);
    // Value 4 centres the menu on the point and 8 puts its right edge there, so a menu 100 pixels
    // wide moves left by 50 or 100. Both together make 12, which matches neither case and leaves
    // the left edge at the point.
    const int alignment = Flags.value_or(0) & 0xC;
    if (alignment == 4)
        at.rx() -= Menu->sizeHint().width() / 2;
    else if (alignment == 8)
        at.rx() -= Menu->sizeHint().width();
    Menu->exec(at);
}

// Measures the range again if ScrollToLast is on, then scrolls back to the saved percentage of it.
void Glidepane::Refresh()
{
    update();
    if (m_scrollToLast && uictl::ControlHost::isRunning(this)) {
        // FindBottom measures controls where they stand, so the contents must first return to
        // their unscrolled places. If the bar was not at 0, scrvert_Change also records the place
        // being left, which is used below.
        m_scrvert->setValue(0);
        setRange(FindBottom());
    }
    // A negative range means that everything fits in the frame, so there is nothing to scroll.
    if (m_max < 0)
        setRange(0);
    // With a range of 3000 and 40 percent saved, this gives 1200 + 10 = 1210. With a range of 0 it
    // gives 10, which the next check brings back to 0.
    double target = std::floor(m_max / 100.0 * double(m_savedPercent)) + 10;
    if (target > m_max)
        target = m_max;
    m_scrvert->setValue(static_cast<int>(target));
    // Waiting events run inside this call, so other handlers may have changed the frame by the
    // time Refresh returns.
    QCoreApplication::processEvents();
}

qint16 Glidepane::LargeChange() const
{
    return static_cast<qint16>(m_scrvert->pageStep());
}

void Glidepane::setLargeChange(qint16 change)
{
    m_scrvert->setPageStep(change);
    emit PropertyChanged(QStringLiteral("LargeChange"));
}

void Glidepane::setMax(qint16 maximum)
{
    setRange(maximum);
    emit PropertyChanged(QStringLiteral("Max"));
}

qint16 Glidepane::SmallChange() const
{
    return static_cast<qint16>(m_scrvert->singleStep());
}

void Glidepane::setSmallChange(qint16 change)
{
    m_scrvert->setSingleStep(change);
    emit PropertyChanged(QStringLiteral("SmallChange"));
}

qint16 Glidepane::Value() const
{
    return static_cast<qint16>(m_scrvert->value());
}

void Glidepane::setValue(qint16 value)
{
    // The bar limits the value to its range, and a real change moves the contents through
    // scrvert_Change before the notice goes out.
    m_scrvert->setValue(value);
    emit PropertyChanged(QStringLiteral("Value"));
}

void Glidepane::setScrollBarWidth(qint32 divisor)
{
    // The figure divides the frame's width, so zero or less is dropped without a notice and the
    // old divisor stays.
    if (divisor <= 0)
        return;
    m_scrollBarWidth = divisor;
    placeScrollBar();
    emit PropertyChanged(QStringLiteral("ScrollBarWidth"));
}

void Glidepane::setScrollBarVisible(bool visible)
{
    m_scrollBarVisible = visible;
    m_scrvert->setVisible(visible);
    emit PropertyChanged(QStringLiteral("ScrollBarVisible"));
}

void Glidepane::setScrollToLast(bool scrollToLast)
{
    // Nothing is measured here; the new setting counts from the next Refresh or showing.
    m_scrollToLast = scrollToLast;
    emit PropertyChanged(QStringLiteral("ScrollToLast"));
}

void Glidepane::setBottomOffset(float offset)
{
    m_bottomOffset = offset;
    emit PropertyChanged(QStringLiteral("BottomOffset"));
}

// Tells how far the lowest control reaches below the frame, plus the offset: a lowest edge at 7545
// in a frame 3132 high with an offset of 60 gives 7545 - 3132 + 60 = 4473. The result is negative
// when everything fits with room to spare.
float Glidepane::FindBottom() const
{
    double bottom = 0;
    for (QObject *control : containedControls()) {
        if (const auto *line = qobject_cast<uictl::LineShape *>(control)) {
            bottom = std::max({bottom, line->Y1(), line->Y2()});
        } else if (const auto *widget = qobject_cast<QWidget *>(control);
                   widget && !widget->isWindow()) {
            // Child windows are left out, since their position does not count from the frame.
            // Hidden controls do take part.
            const QRectF place = uictl::Twips::geometry(widget);
            bottom = std::max(bottom, place.top() + place.height());
        }
    }
    return static_cast<float>(bottom - uictl::Twips::geometry(this).height() + m_bottomOffset);
}

float Glidepane::SavePosition()
{
    const int value = m_scrvert->value();
    // A value of 1250 in a range of 5000 is saved as 25, which still fits after the range changes.
    // At the top 1 is saved, not 0. A value above 0 implies a range above 0, so the division never
    // meets a zero.
    m_savedPercent = value != 0 ? static_cast<float>(std::floor(double(value) / m_max * 100)) : 1;
    // The result is 0 in every case; what was saved is in m_savedPercent.
    return 0;
}

bool Glidepane::event(QEvent *event)
{
    // Controls placed in the frame later must not cover its scroll bar.
    if (event->type() == QEvent::ChildAdded && m_scrvert) {
        const QObject *child = static_cast<QChildEvent *>(event)->child();
        // Qt can send this event while the child is still being constructed, so only facts that
        // QObject already knows are asked for.
        if (child != m_scrvert && child->isWidgetType())
            m_scrvert->raise();
    }
    return QFrame::event(event);
}

void Glidepane::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layOutScrollBar();
}

void Glidepane::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Shown again while scrolled, the contents stand higher by the value: measured as
    // they stand, the range would shrink by that much at every showing.
    if (uictl::ControlHost::isRunning(this) && m_scrollToLast)
        setRange(double(FindBottom()) + m_lastValue);
}

void Glidepane::mousePressEvent(QMouseEvent *event)
{
    // A child that ignores a mouse event passes it up to its parent. The check keeps such events
    // from being raised as the frame's own.
    if (!isOnOwnSurface(event))
        return QFrame::mousePressEvent(event);
    m_clicks.press();
    const uictl::MouseArguments args = uictl::MouseArguments::of(event);
    emit MouseDown(args.Button, args.Shift, args.X, args.Y);
}

void Glidepane::mouseMoveEvent(QMouseEvent *event)
{
    // While a press on the frame holds the mouse, the moves belong to the frame.
    if (!m_clicks.isPressed() && !isOnOwnSurface(event))
        return QFrame::mouseMoveEvent(event);
    const uictl::MouseArguments args = uictl::MouseArguments::of(event);
    emit MouseMove(args.Button, args.Shift, args.X, args.Y);
}

void Glidepane::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only if the frame took the press, wherever the mouse is by now.
    if (!m_clicks.isPressed())
        return QFrame::mouseReleaseEvent(event);
    const uictl::MouseArguments args = uictl::MouseArguments::of(event);
    emit MouseUp(args.Button, args.Shift, args.X, args.Y);
    // Click follows MouseUp. A release outside the frame, or the one that ends a double click,
    // raises MouseUp alone.
    if (m_clicks.release(rect().contains(event->position().toPoint())))
        emit Click();
}

void Glidepane::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!isOnOwnSurface(event))
        return QFrame::mouseDoubleClickEvent(event);
    // Qt sends the double click in place of the second press, so the tracker must hear of it here
    // or the release that follows would raise no MouseUp.
    m_clicks.doubleClick();
    emit DblClick();
}

// Sets the fields and the bar directly instead of going through the property setters, so loading
// sends no PropertyChanged.
void Glidepane::readProperties(const uictl::PropertyBag &bag)
{
    m_backColor =
        bag.readProperty(QStringLiteral("BackColor"), uictl::OleColor::ButtonFace).toUInt();
    applyBackColor();
    const int border = bag.readProperty(QStringLiteral("BorderStyle"), Fixed_Single).toInt();
    // Any stored number other than None becomes the single border, so an unknown one does not
    // reach the field.
    m_borderStyle = border == None ? None : Fixed_Single;
    applyBorderStyle();
    m_mouseIcon = bag.readProperty(QStringLiteral("MouseIcon")).value<QPixmap>();
    m_mousePointer = static_cast<GpaneMousePointer>(
        toShort(bag.readProperty(QStringLiteral("MousePointer"), Default).toInt()));
    uictl::ControlInput::applyPointer(this, m_mousePointer, m_mouseIcon);
    m_scrvert->setPageStep(toShort(bag.readProperty(QStringLiteral("LargeChange"), 500).toInt()));
    // Max must come before Value: the bar limits a value to the range in force, so the other way
    // round a large stored Value would be cut to the old maximum.
    setRange(bag.readProperty(QStringLiteral("Max"), 5000).toInt());
    m_scrvert->setSingleStep(toShort(bag.readProperty(QStringLiteral("SmallChange"), 50).toInt()));
    m_scrvert->setValue(toShort(bag.readProperty(QStringLiteral("Value"), 0).toInt()));
    const int divisor = bag.readProperty(QStringLiteral("ScrollBarWidth"), A_20th).toInt();
    // Unlike the setter, which keeps the old divisor, a bad figure here falls back to the default.
    m_scrollBarWidth = divisor > 0 ? divisor : A_20th;
    m_scrollBarVisible = bag.readProperty(QStringLiteral("ScrollBarVisible"), true).toBool();
    m_scrvert->setVisible(m_scrollBarVisible);
    m_scrollToLast = bag.readProperty(QStringLiteral("ScrollToLast"), true).toBool();
    m_bottomOffset = bag.readProperty(QStringLiteral("BottomOffset"), 0.0f).toFloat();
    setEnabled(bag.readProperty(QStringLiteral("Enabled"), true).toBool());
}

void Glidepane::writeProperties(uictl::PropertyBag &bag) const
{
    bag.writeProperty(QStringLiteral("BackColor"), m_backColor);
    bag.writeProperty(QStringLiteral("BorderStyle"), QVariant::fromValue<qint16>(m_borderStyle));
    bag.writeProperty(QStringLiteral("MouseIcon"), m_mouseIcon);
    bag.writeProperty(QStringLiteral("MousePointer"), QVariant::fromValue<qint16>(m_mousePointer));
    bag.writeProperty(QStringLiteral("LargeChange"), QVariant::fromValue(LargeChange()));
    // Takes m_max and not the bar's own maximum, which would show 0 for a negative range.
    bag.writeProperty(QStringLiteral("Max"), QVariant::fromValue(m_max));
    bag.writeProperty(QStringLiteral("SmallChange"), QVariant::fromValue(SmallChange()));
    bag.writeProperty(QStringLiteral("Value"), QVariant::fromValue(Value()));
    bag.writeProperty(QStringLiteral("ScrollBarWidth"), m_scrollBarWidth);
    bag.writeProperty(QStringLiteral("ScrollBarVisible"), m_scrollBarVisible);
    bag.writeProperty(QStringLiteral("ScrollToLast"), m_scrollToLast);
    bag.writeProperty(QStringLiteral("BottomOffset"), m_bottomOffset);
    bag.writeProperty(QStringLiteral("Enabled"), isEnabled());
}

void Glidepane::scrvert_Change(int value)
{
    // Going from 100 to 350 gives 100 - 350 = -250, so the contents move up by 250 twips.
    shiftContents(m_lastValue - value);
    // Only a move towards the top records the place being left. Refresh relies on this: its jump
    // to 0 saves the position, and its way back down leaves that record alone.
    if (value <= m_lastValue)
        rememberPositionLeft(m_lastValue);
    // Must come last, as both steps above need the old value.
    m_lastValue = value;
}

void Glidepane::timputback_Timer()
{
    m_timputback->stop();
    Refresh();
}

void Glidepane::shiftContents(double distance)
{
    for (QObject *control : containedControls()) {
        if (auto *line = qobject_cast<uictl::LineShape *>(control)) {
            line->setY1(line->Y1() + distance);
            line->setY2(line->Y2() + distance);
        } else if (auto *widget = qobject_cast<QWidget *>(control); widget && !widget->isWindow()) {
            uictl::Twips::setTop(widget, uictl::Twips::geometry(widget).top() + distance);
        }
        // This only asks for a repaint, and Qt merges such requests, so one call per control does
        // not mean one painting each.
        update();
    }
}

// A control in the frame that takes the keyboard focus is scrolled just into
// view, so that what the frame holds can be gone through from the keyboard.
void Glidepane::bringIntoView(QWidget *focused)
{
    // Drops a lost focus (null), the bar itself and widgets outside this frame.
    if (!focused || focused == m_scrvert || !isAncestorOf(focused))
        return;
    // mapTo also gives the right place for a control nested inside another container in the frame.
    const QRect place(focused->mapTo(this, QPoint(0, 0)), focused->size());
    const QRect seen = contentsRect();
    // Pixels the contents must move up; a control taller than the frame shows its top.
    int rise = 0;
    // Above the view the rise is negative: a top at -20 against a visible top of 2 gives -22,
    // which moves the contents down. Below it the smaller distance wins: a control 40 pixels too
    // low, whose top is only 25 under the visible top, rises by 25.
    if (place.top() < seen.top())
        rise = place.top() - seen.top();
    else if (place.bottom() > seen.bottom())
        rise = std::min(place.bottom() - seen.bottom(), place.top() - seen.top());
    if (rise == 0)
        return;
    // The bar counts twips, so the pixels are converted before they are added to its value.
    const double value = m_scrvert->value() + uictl::Twips::fromPixels(rise);
    m_scrvert->setValue(static_cast<int>(std::clamp(value, 0.0, double(m_scrvert->maximum()))));
}

// Saves a percentage as SavePosition does, except that the top is kept as 0. When setRange shrinks
// the range from 4000 to 2000 at value 4000, m_max is already the new one and 200 percent is
// saved; Refresh then limits its target to m_max. With no range the old percentage stays.
void Glidepane::rememberPositionLeft(int value)
{
    if (value == 0)
        m_savedPercent = 0;
    else if (m_max > 0)
        m_savedPercent = static_cast<float>(std::floor(double(value) / m_max * 100));
}

void Glidepane::layOutScrollBar()
{
    // Scrolling to the top records the current place and puts the contents back where they
    // started. A second resize before the timer fires finds the bar at 0 already, so the record
    // survives, and restarting the timer leads to one Refresh for both.
    m_scrvert->setValue(0);
    placeScrollBar();
    m_timputback->start();
}

void Glidepane::placeScrollBar()
{
    const QSizeF frame = uictl::Twips::geometry(this).size();
    // With a frame 6000 wide and a divisor of 20 the bar is 300 wide; inside a single border its
    // left edge is at 6000 - 300 - 45 = 5655, before the inset.
    const double width = frame.width() / m_scrollBarWidth;
    const double allowance = m_borderStyle == Fixed_Single ? BorderAllowance : 0;
    m_barGeometry = QRectF(frame.width() - width - allowance, 0, width, frame.height() - allowance);
    // The figures count from inside the border, where the bar then sits clear of it.
    const double inset = uictl::Twips::fromPixels(frameWidth());
    uictl::Twips::setGeometry(m_scrvert, m_barGeometry.translated(inset, inset));
}

void Glidepane::setRange(double maximum)
{
    // m_max may go negative while the bar's maximum stops at 0. It is set first because a smaller
    // range can change the bar's value at once, and scrvert_Change then works with m_max.
    m_max = toShort(maximum);
    m_scrvert->setRange(0, std::max<int>(0, m_max));
}

bool Glidepane::isOnOwnSurface(const QMouseEvent *event) const
{
    // The scroll bar is a child too, so mouse events over it are not the frame's own.
    return childAt(event->position().toPoint()) == nullptr;
}

QList<QObject *> Glidepane::containedControls() const
{
    // This is a copy, so the removals leave the real child list alone. Other children that are not
    // controls can remain, which is why callers cast each entry before using it.
    QList<QObject *> controls = children();
    controls.removeOne(m_scrvert);
    controls.removeOne(m_timputback);
    return controls;
}

void Glidepane::applyBackColor()
{
    // Starting from the present palette keeps its other colours as they are.
    QPalette face = palette();
    face.setColor(QPalette::Window, uictl::OleColor::toColor(m_backColor, face));
    setPalette(face);
    // Qt does not paint a child widget's Window colour by itself; without this the parent's
    // background would show through.
    setAutoFillBackground(true);
}

void Glidepane::applyBorderStyle()
{
    if (m_borderStyle == Fixed_Single)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::NoFrame);
}
