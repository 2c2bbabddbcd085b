// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a frame's marks and labels went: which place a pointer position picks,
// and where the names fit without covering each other.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

// A place's mark as drawn, in drawing order (later ones lie on top).
struct DrawnMark
{
    QPointF at;
    double radius = 0;
    int place = -1;
};

// The place under the pointer: of the marks that contain it, the one on top;
// otherwise the nearest whose edge lies within slack pixels; none when no mark
// is that close.
std::optional<int> pickMark(const std::vector<DrawnMark> &marks, const QPointF &pointer,
                            double slack);

struct LabelRequest
{
    QPointF anchor; // the mark's centre
    double markRadius = 0;
    QSizeF size; // the text's box
};

// Places the labels in the order asked, each to the right of its mark, else the
// left, above or below, where it stays inside the viewport and covers no label
// placed before it nor any of the obstacles (the marks). A label with no room
// is left out.
std::vector<std::optional<QRectF>> placeLabels(const std::vector<LabelRequest> &requests,
                                               const QRectF &viewport,
                                               const std::vector<QRectF> &obstacles);
