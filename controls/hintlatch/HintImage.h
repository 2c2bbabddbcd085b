// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tip switch's image: shows the picture stretched over its box and reports the
// mouse the way the switch raises it to its host.

#include <glidepane/ControlInput.h>

#include <QLabel>

class HintImage : public QLabel
{
    Q_OBJECT

public:
    explicit HintImage(QWidget *parent = nullptr);

signals:
    void Click();
    void DblClick();
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    uictl::ClickTracker m_clicks;
};
