// SPDX-License-Identifier: GPL-3.0-or-later
#include "HintImage.h"

#include <QMouseEvent>

// An image label that turns mouse input into MouseDown, MouseMove, MouseUp, Click and DblClick
// signals, with m_clicks carrying the press over to the release.
HintImage::HintImage(QWidget *parent)
    : QLabel(parent)
{
    setScaledContents(true);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
}

void HintImage::mousePressEvent(QMouseEvent *event)
{
    m_clicks.press();
    const uictl::MouseArguments args = uictl::MouseArguments::of(event);
    emit MouseDown(args.Button, args.Shift, args.X, args.Y);
}

void HintImage::mouseMoveEvent(QMouseEvent *event)
{
    const uictl::MouseArguments args = uictl::MouseArguments::of(event);
    emit MouseMove(args.Button, args.Shift, args.X, args.Y);
}

void HintImage::mouseReleaseEvent(QMouseEvent *event)
{
    const uictl::MouseArguments args = uictl::MouseArguments::of(event);
    emit MouseUp(args.Button, args.Shift, args.X, args.Y);
    // Click comes after MouseUp, and depends on whether the release fell inside the label.
    if (m_clicks.release(rect().contains(event->position().toPoint())))
        emit Click();
}

void HintImage::mouseDoubleClickEvent(QMouseEvent *)
{
    m_clicks.doubleClick();
    emit DblClick();
}
