// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen's controls at their design size, recorded once, so every resize
// scales from the design and repeated resizing never accumulates rounding.

#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <vector>

class DesignLayout
{
public:
    bool recorded() const { return m_recorded; }

    // Notes the window's size and every placed control's geometry and font size;
    // with a limit, only that many controls in the window's order.
    void record(QWidget *window, int limit = -1);

    // Scales every recorded control by the window's size against the design
    // size: positions and sizes by each axis's factor, fonts by the smaller one.
    void scale(QWidget *window);

    double fontFactor() const { return std::min(m_horizontal, m_vertical); }

private:
    struct Control
    {
        QPointer<QWidget> widget;
        QRectF geometry;
        qreal fontSize;
        QSize iconSize; // of a button with a picture; empty otherwise
    };

    QSize m_designSize;
    std::vector<Control> m_controls;
    bool m_recorded = false;
    double m_horizontal = 1.0;
    double m_vertical = 1.0;
};
