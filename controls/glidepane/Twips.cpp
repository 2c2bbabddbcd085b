// SPDX-License-Identifier: GPL-3.0-or-later
#include "Twips.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace uictl {

int Twips::toWholePixels(double twips)
{
    return static_cast<int>(std::lround(toPixels(twips)));
}

QRect Twips::toPixelRect(const QRectF &twips)
{
    return {toWholePixels(twips.left()), toWholePixels(twips.top()), toWholePixels(twips.width()),
            toWholePixels(twips.height())};
}

QRectF Twips::geometry(const QWidget *widget)
{
    const QRect pixels = widget->geometry();
    QRectF twips(fromPixels(pixels.x()), fromPixels(pixels.y()), fromPixels(pixels.width()),
                 fromPixels(pixels.height()));
    const QVariant kept = widget->property(ExactGeometryProperty);
    if (!kept.isValid())
        return twips;
    // Position and size are checked apart: a widget moved by pixels keeps its exact size.
    const QRectF exact = kept.toRectF();
    const QRect rounded = toPixelRect(exact);
    if (rounded.topLeft() == pixels.topLeft())
        twips.moveTopLeft(exact.topLeft());
    if (rounded.size() == pixels.size())
        twips.setSize(exact.size());
    return twips;
}

void Twips::setGeometry(QWidget *widget, const QRectF &twips)
{
    // Kept first, so that the widget's own resize handling already sees the exact
    // figures; a widget that refuses the size (fixed or minimum sizes) keeps its pixels
    // as the truth, as geometry() then finds they no longer match.
    widget->setProperty(ExactGeometryProperty, twips);
    widget->setGeometry(toPixelRect(twips));
}

void Twips::setTop(QWidget *widget, double top)
{
    QRectF exact = geometry(widget);
    exact.moveTop(top);
    setGeometry(widget, exact);
}

void Twips::setSize(QWidget *widget, double width, double height)
{
    QRectF exact = geometry(widget);
    exact.setSize({width, height});
    setGeometry(widget, exact);
}

} // namespace uictl
