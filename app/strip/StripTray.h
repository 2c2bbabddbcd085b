// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon in the desktop's notification area: added by the strip's
// load, removed at exit; its clicks arrive as the mouse messages the strip handles.

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

// The mouse messages of the tray icon that mean something to the strip.
namespace traymessage {
inline constexpr int LeftButtonDown = 513;
inline constexpr int RightButtonDown = 516;
} // namespace traymessage

class StripTray : public QObject
{
    Q_OBJECT

public:
    explicit StripTray(QObject *parent = nullptr);

    static QString traytip() { return QStringLiteral("Navoria - Right click for Pop-up menu."); }
    // The strip's own icon: a heading arrow on the strip's blue.
    static QIcon stripIcon();

    // Shows the icon with its tip. Where the desktop has no notification area the
    // icon cannot show: a warning says so, and the icon appears should one start.
    void addtrayicon(const QIcon &icon, const QString &tip);
    void removetrayicon();
    // The icon is in the desktop's notification area.
    bool shown() const { return m_icon.isVisible() && available(); }
    QString tip() const { return m_icon.toolTip(); }
    // Where the icon is on the desktop; empty while it is not shown.
    QRect geometry() const { return m_icon.geometry(); }
    static bool available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

    // The mouse message a click on the icon stands for; 0 for clicks that stand
    // for none.
    static int messageFor(QSystemTrayIcon::ActivationReason reason);

Q_SIGNALS:
    void mouseMessage(int message);

private:
    QSystemTrayIcon m_icon;
};
