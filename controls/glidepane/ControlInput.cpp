// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlInput.h"

#include "Twips.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <optional>

namespace uictl {

namespace {

// Turns Qt mouse events into the number codes and twip positions that the controls report, and
// pointer codes into cursors. The button and shift helpers add up bits, so left and right held
// together give 1 + 2 = 3. MouseArguments::of draws on both, while applyPointer asks shapeOf for a
// standard shape.
qint16 buttonCode(Qt::MouseButtons buttons)
{
    qint16 code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

qint16 shiftCode(Qt::KeyboardModifiers modifiers)
{
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// The shapes of codes 0 to 15; code 4 (the small square "icon" pointer) has no
// counterpart on this toolkit, so it shows the arrow.
std::optional<Qt::CursorShape> shapeOf(int pointer)
{
    static constexpr std::array<Qt::CursorShape, 16> shapes = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor};
    // Code 0 is turned away although the table has an entry for it: the caller then unsets the
    // cursor, and the widget takes over its parent's.
    if (pointer < 1 || pointer >= static_cast<int>(shapes.size()))
        return std::nullopt;
    return shapes.at(static_cast<std::size_t>(pointer));
}

} // namespace

MouseArguments MouseArguments::of(const QMouseEvent *event)
{
    // For a move Qt reports no single button, so the buttons held are read instead.
    const bool move = event->type() == QEvent::MouseMove;
    return {buttonCode(move ? event->buttons() : Qt::MouseButtons(event->button())),
            shiftCode(event->modifiers()),
            static_cast<float>(Twips::fromPixels(event->position().x())),
            static_cast<float>(Twips::fromPixels(event->position().y()))};
}

void ControlInput::applyPointer(QWidget *widget, int pointer, const QPixmap &icon)
{
    // Code 99 without an icon falls through to shapeOf, finds no shape there and ends in
    // unsetCursor.
    if (pointer == CustomPointer && !icon.isNull()) {
        widget->setCursor(QCursor(icon));
        return;
    }
    if (const auto shape = shapeOf(pointer))
        widget->setCursor(*shape);
    else
        widget->unsetCursor();
}

} // namespace uictl
