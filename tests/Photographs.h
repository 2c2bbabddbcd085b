// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures taken by the end-to-end tests when NAVORIA_SCREENSHOTS names a folder
// (and they run on a real X server); the screenshot scripts set it.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTest>

inline bool photographing()
{
    return !qEnvironmentVariableIsEmpty("NAVORIA_SCREENSHOTS");
}

// The screen as the X server shows it, cut to a rectangle (all of it when null),
// after the windows have had settleMs to paint.
inline void photograph(const QString &name, int settleMs, const QRect &area = {})
{
    if (!photographing())
        return;
    QTest::qWait(settleMs);
    const QString folder = qEnvironmentVariable("NAVORIA_SCREENSHOTS");
    QDir().mkpath(folder);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect cut = area.isNull() ? screen->geometry() : area;
    QVERIFY(screen->grabWindow(0, cut.x(), cut.y(), cut.width(), cut.height())
                .save(folder + QLatin1Char('/') + name));
}
