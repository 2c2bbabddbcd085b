// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line drawn on its container between two end points given in twips, the way forms
// draw rules and dividers; it takes no mouse input and covers nothing else.

#include "GlidepaneExport.h"

#include <QWidget>

namespace uictl {

class GLIDEPANE_EXPORT LineShape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double X1 READ X1 WRITE setX1)
    Q_PROPERTY(double Y1 READ Y1 WRITE setY1)
    Q_PROPERTY(double X2 READ X2 WRITE setX2)
    Q_PROPERTY(double Y2 READ Y2 WRITE setY2)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)

public:
    explicit LineShape(QWidget *parent = nullptr);
    LineShape(double x1, double y1, double x2, double y2, QWidget *parent = nullptr);

    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    quint32 BorderColor() const { return m_borderColor; }
    int BorderWidth() const { return m_borderWidth; }

    void setX1(double x1);
    void setY1(double y1);
    void setX2(double x2);
    void setY2(double y2);
    void setBorderColor(quint32 color);
    void setBorderWidth(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The widget covers the line's bounding box, widened by the pen.
    void placeOverLine();

    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    quint32 m_borderColor = 0x80000012; // button text
    int m_borderWidth = 1;
};

} // namespace uictl
