// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesignLayout.h"

#include "kit/Controls.h"

#include <QAbstractButton>

#include <cmath>

// Takes down the design geometry, font size and icon size of a window's placed controls, then sets
// them anew from those notes for the window's current size. record() must run while the window
// still has its design size, and scale() does nothing before that.
void DesignLayout::record(QWidget *window, int limit)
{
    m_designSize = window->size();
    m_controls.clear();
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->property(DesignedProperty).toBool())
            continue;
        // Counted after the property check, so the toolkit's inner parts do not use up the limit.
        if (limit >= 0 && static_cast<int>(m_controls.size()) >= limit)
            break;
        const auto *button = qobject_cast<QAbstractButton *>(child);
        const QSize icon = button && !button->icon().isNull() ? button->iconSize() : QSize();
        m_controls.push_back({child, QRectF(child->geometry()), child->font().pointSizeF(), icon});
    }
    m_recorded = true;
}

void DesignLayout::scale(QWidget *window)
{
    // An empty design size would also mean dividing by zero below.
    if (m_designSize.isEmpty())
        return;
    // A 400 by 300 design shown at 600 by 600 gives 1.5 and 2.0; fonts and icons then grow by 1.5.
    m_horizontal = static_cast<double>(window->width()) / m_designSize.width();
    m_vertical = static_cast<double>(window->height()) / m_designSize.height();
    for (const Control &control : m_controls) {
        // The pointer turns null when a control is deleted after recording.
        if (!control.widget)
            continue;
        const QRectF &g = control.geometry;
        control.widget->setGeometry(static_cast<int>(std::lround(g.left() * m_horizontal)),
                                    static_cast<int>(std::lround(g.top() * m_vertical)),
                                    static_cast<int>(std::lround(g.width() * m_horizontal)),
                                    static_cast<int>(std::lround(g.height() * m_vertical)));
        if (!control.iconSize.isEmpty()) {
            // The cast holds because record() notes an icon size for buttons only.
            static_cast<QAbstractButton *>(control.widget.data())
                ->setIconSize(control.iconSize * fontFactor());
        }
        // A font set in pixels reports a point size of -1 and is left alone.
        if (control.fontSize > 0) {
            QFont font = control.widget->font();
            font.setPointSizeF(std::max(1.0, control.fontSize * fontFactor()));
            control.widget->setFont(font);
        }
    }
}
