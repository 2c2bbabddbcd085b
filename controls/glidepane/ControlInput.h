// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mouse events as the controls raise them (button and shift codes, position in twips)
// and the mouse pointers that their MousePointer codes stand for.

#include "GlidepaneExport.h"

#include <QtGlobal>

class QMouseEvent;
class QPixmap;
class QWidget;

namespace uictl {

struct GLIDEPANE_EXPORT MouseArguments
{
    qint16 Button = 0; // 1 left, 2 right, 4 middle, added up for a move with several held
    qint16 Shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt, added up
    float X = 0;       // twips from the left of the widget that got the event
    float Y = 0;       // twips from its top

    // For a press or release: the button that changed; for a move: the buttons held.
    static MouseArguments of(const QMouseEvent *event);
};

class GLIDEPANE_EXPORT ControlInput
{
public:
    static constexpr int CustomPointer = 99;

    // Sets the widget's mouse pointer for a MousePointer code; Custom (99) uses the
    // icon, and an unknown code or a missing icon leaves the standard pointer.
    static void applyPointer(QWidget *widget, int pointer, const QPixmap &icon);
};

// Tells a click (a press and a release over the same widget) from the release that
// ends a double click, which raises no click of its own.
class ClickTracker
{
public:
    void press()
    {
        m_pressed = true;
        m_inDoubleClick = false;
    }
    void doubleClick()
    {
        m_pressed = true;
        m_inDoubleClick = true;
    }
    bool isPressed() const { return m_pressed; }
    // True when this release completes a click.
    bool release(bool inside)
    {
        const bool click = m_pressed && !m_inDoubleClick && inside;
        m_pressed = false;
        m_inDoubleClick = false;
        return click;
    }

private:
    bool m_pressed = false;
    bool m_inDoubleClick = false;
};

} // namespace uictl
