// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Twips (1440 to the inch, 15 to a pixel at 96 pixels to the inch): conversions, and the
// exact twips geometry a widget keeps so that fractions of a pixel are never lost.

#include "GlidepaneExport.h"

#include <QRectF>

class QWidget;

namespace uictl {

class GLIDEPANE_EXPORT Twips
{
public:
    static constexpr double PerPixel = 15.0;
    // The dynamic property in which a widget keeps the twips it was last placed at.
    static constexpr char ExactGeometryProperty[] = "navoriaTwipsGeometry";

    static double fromPixels(double pixels) { return pixels * PerPixel; }
    static double toPixels(double twips) { return twips / PerPixel; }
    static int toWholePixels(double twips);
    static QRect toPixelRect(const QRectF &twips);

    // The widget's geometry in twips, relative to its parent. The figures last given
    // to setGeometry (or setTop) are returned exactly while the widget still sits at
    // the pixels they round to (position and size apart); once anything else moves
    // or sizes it, its pixel figures converted to twips are returned instead.
    static QRectF geometry(const QWidget *widget);
    static void setGeometry(QWidget *widget, const QRectF &twips);
    static void setTop(QWidget *widget, double top);
    static void setSize(QWidget *widget, double width, double height);
};

} // namespace uictl
