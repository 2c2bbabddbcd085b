// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowIds.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace WindowIds {

namespace {
// Keeps class names and identifiers as dynamic properties on the Qt objects themselves, so there
// is no table to maintain and an entry goes away with its object. Setters and getters meet only
// through these two property names; controls and menu actions share the second.
constexpr char ClassProperty[] = "navoriaWindowClass";
constexpr char IdProperty[] = "navoriaControlId";
} // namespace

void setWindowClass(QWidget *window, const QString &className)
{
    window->setProperty(ClassProperty, className);
}

QString windowClass(const QWidget *window)
{
    return window->property(ClassProperty).toString();
}

void setControlId(QWidget *control, int id)
{
    control->setProperty(IdProperty, id);
}

int controlId(const QObject *control)
{
    // An unset property is an invalid QVariant, which toInt turns into 0.
    return control->property(IdProperty).toInt();
}

void setCommandId(QAction *action, int id)
{
    action->setProperty(IdProperty, id);
}

int commandId(const QAction *action)
{
    return action->property(IdProperty).toInt();
}

} // namespace WindowIds
