// SPDX-License-Identifier: GPL-3.0-or-later
#include "StripTray.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Turns clicks on the notification-area icon into the numbers the strip understands: Qt's reason
// for the activation goes through messageFor, and mouseMessage is emitted only for a non-zero
// result, so double and middle clicks end here. The icon itself is drawn in code, handed in
// through addtrayicon and taken away again by hiding it.
StripTray::StripTray(QObject *parent)
    : QObject(parent)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (const int message = messageFor(reason))
                    Q_EMIT mouseMessage(message);
            });
}

QIcon StripTray::stripIcon()
{
    QIcon icon;
    // Every coordinate is a fraction of size, so one drawing serves all three bitmaps: at 32 the
    // corner radius is 32 / 6, about 5.3 pixels.
    for (const int size : {16, 32, 64}) {
        QPixmap face(size, size);
        face.fill(Qt::transparent);
        QPainter painter(&face);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 128));
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        // An arrow pointing up and to the right: the heading to fly.
        QPainterPath arrow;
        const double s = size;
        arrow.moveTo(0.50 * s, 0.12 * s);
        arrow.lineTo(0.80 * s, 0.86 * s);
        arrow.lineTo(0.50 * s, 0.68 * s);
        arrow.lineTo(0.20 * s, 0.86 * s);
        arrow.closeSubpath();
        // The painter rotates about its origin, so the origin goes to the middle of the face for
        // the 35 degree clockwise turn and then back, which lets the arrow keep its upright
        // coordinates.
        painter.translate(s / 2, s / 2);
        painter.rotate(35);
        painter.translate(-s / 2, -s / 2);
        painter.setBrush(Qt::cyan);
        painter.drawPath(arrow);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(face);
    }
    return icon;
}

void StripTray::addtrayicon(const QIcon &icon, const QString &tip)
{
    m_icon.setIcon(icon);
    m_icon.setToolTip(tip);
    m_icon.show();
    if (!available())
        qWarning("Navoria: this desktop has no notification area, so there is no tray icon; "
                 "the heading strip stays on screen and its pop-up menu brings the screens "
                 "back instead.");
}

void StripTray::removetrayicon()
{
    m_icon.hide();
}

int StripTray::messageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return traymessage::LeftButtonDown;
    case QSystemTrayIcon::Context:
        return traymessage::RightButtonDown;
    default:
        return 0;
    }
}
