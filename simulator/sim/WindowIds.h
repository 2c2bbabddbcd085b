// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names by which the simulator's windows are known on the window socket:
// a window's class, a control's identifier, a menu command's identifier.

#include <QString>

class QAction;
class QObject;
class QWidget;

namespace WindowIds {

// Only top-level windows with a class are published.
void setWindowClass(QWidget *window, const QString &className);
QString windowClass(const QWidget *window);

// Dialog controls and buttons, and the commands of menu items; 0 when unset.
void setControlId(QWidget *control, int id);
int controlId(const QObject *control);
void setCommandId(QAction *action, int id);
int commandId(const QAction *action);

} // namespace WindowIds
