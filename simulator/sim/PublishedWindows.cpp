// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishedWindows.h"

#include "DesktopWindows.h"
#include "SimWindowsProtocol.h"
#include "WindowIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <functional>

using namespace platform::simwindows;

namespace {

// Answers JSON requests about the program's own windows, menus and controls. answer picks the
// handler for the operation; a handler that returns nothing makes the request fail, while anything
// else, even false or 0, is a successful result. Objects are passed to the other side as numbers,
// given out by handleOf and turned back by objectOf. widgetOf and publishedWindow narrow that to
// windows which have a window class and are shown, where a minimised window counts as shown. A
// client gets its first handle from find and reaches menus and controls from there.
bool isShown(const QWidget *window)
{
    return window->isVisible() || window->isMinimized();
}

// A null object, as from an unknown handle, passes both casts as null and gives an empty list.
QList<QAction *> menuActions(QObject *menu)
{
    if (auto *bar = qobject_cast<QMenuBar *>(menu))
        return bar->actions();
    if (auto *popup = qobject_cast<QMenu *>(menu))
        return popup->actions();
    return {};
}

// Searches depth first and returns the first match. An entry that opens a submenu is only
// descended into and never matches itself.
QAction *findCommand(QObject *menu, int id)
{
    for (QAction *action : menuActions(menu)) {
        if (action->menu()) {
            if (QAction *found = findCommand(action->menu(), id))
                return found;
        } else if (!action->isSeparator() && WindowIds::commandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

QWidget *findControl(QWidget *dialog, int id)
{
    const auto children = dialog->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // findChildren also goes into child dialogs; comparing window() leaves out controls that
        // belong to those.
        if (child->window() == dialog && WindowIds::controlId(child) == id)
            return child;
    }
    return nullptr;
}

} // namespace

QJsonObject PublishedWindows::answer(const QJsonObject &request)
{
    using Handler = std::optional<QJsonValue> (PublishedWindows::*)(const QJsonObject &);
    // The table is built on the first call and shared from then on; a new operation needs its
    // handler listed here.
    static const QHash<QString, Handler> handlers{
        {OpFind, &PublishedWindows::find},
        {OpOwner, &PublishedWindows::owner},
        {OpMinimised, &PublishedWindows::minimised},
        {OpText, &PublishedWindows::text},
        {OpMenuBar, &PublishedWindows::menuBar},
        {OpSubMenu, &PublishedWindows::subMenu},
        {OpMenuItemId, &PublishedWindows::menuItemId},
        {OpCommand, &PublishedWindows::command},
        {OpDialogItem, &PublishedWindows::dialogItem},
        {OpSetText, &PublishedWindows::setText},
        {OpShow, &PublishedWindows::show},
    };
    const Handler handler = handlers.value(request.value(KeyOp).toString());
    // An unknown operation finds a null member pointer and is answered like a failed one.
    const std::optional<QJsonValue> result = handler ? (this->*handler)(request) : std::nullopt;
    if (!result)
        return {{KeyOk, false}};
    return {{KeyOk, true}, {KeyResult, *result}};
}

quint64 PublishedWindows::handleOf(QObject *object)
{
    if (!object)
        return 0;
    // An object keeps the number it was first given. The lookup yields 0 for an object not seen
    // before, so 0 cannot be a handle and stands for no object.
    if (const quint64 known = m_handles.value(object))
        return known;
    const quint64 handle = m_nextHandle++;
    m_objects.insert(handle, object);
    m_handles.insert(object, handle);
    // Both maps must forget the object together: a later object at the same address would
    // otherwise inherit the old number. The pointer serves only as a key here, as the object is
    // already being destroyed.
    connect(object, &QObject::destroyed, this, [this, handle](QObject *gone) {
        m_objects.remove(handle);
        m_handles.remove(gone);
    });
    return handle;
}

QObject *PublishedWindows::objectOf(const QJsonValue &handle) const
{
    // JSON numbers are doubles, which hold whole numbers exactly up to 2 to the power of 53. A
    // missing value reads as 0.
    return m_objects.value(static_cast<quint64>(handle.toDouble())).data();
}

QWidget *PublishedWindows::widgetOf(const QJsonValue &handle) const
{
    auto *widget = qobject_cast<QWidget *>(objectOf(handle));
    // A control counts only while its window is published and shown.
    if (!widget || WindowIds::windowClass(widget->window()).isEmpty() || !isShown(widget->window()))
        return nullptr;
    return widget;
}

// Accepts only a window's own handle; that of a control inside it gives null.
QWidget *PublishedWindows::publishedWindow(const QJsonValue &handle) const
{
    QWidget *widget = widgetOf(handle);
    return widget && widget->isWindow() ? widget : nullptr;
}

std::optional<QJsonValue> PublishedWindows::find(const QJsonObject &request)
{
    const QJsonValue className = request.value(KeyClass);
    const QJsonValue title = request.value(KeyTitle);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        const QString windowClass = WindowIds::windowClass(window);
        if (windowClass.isEmpty() || !isShown(window))
            continue;
        // A class or title that is missing or not a string matches any window; when both are
        // given, both must match.
        if (className.isString() && className.toString() != windowClass)
            continue;
        if (title.isString() && title.toString() != window->windowTitle())
            continue;
        return static_cast<double>(handleOf(window));
    }
    // No match is still a successful answer, with 0 as the handle.
    return 0.0;
}

std::optional<QJsonValue> PublishedWindows::owner(const QJsonObject &request)
{
    const QWidget *window = publishedWindow(request.value(KeyWindow));
    if (!window)
        return std::nullopt;
    QWidget *parent = window->parentWidget();
    // A window's parent may be a control inside another window, so the parent's top-level window
    // is given as the owner; 0 means there is none.
    return static_cast<double>(parent ? handleOf(parent->window()) : 0);
}

std::optional<QJsonValue> PublishedWindows::minimised(const QJsonObject &request)
{
    const QWidget *window = publishedWindow(request.value(KeyWindow));
    if (!window)
        return std::nullopt;
    return window->isMinimized();
}

std::optional<QJsonValue> PublishedWindows::text(const QJsonObject &request)
{
    const QWidget *widget = widgetOf(request.value(KeyWindow));
    if (!widget)
        return std::nullopt;
    // A window answers with its title before its type is looked at.
    if (widget->isWindow())
        return widget->windowTitle();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    // Controls of other types answer with an empty text and do not fail the request.
    return QString();
}

std::optional<QJsonValue> PublishedWindows::menuBar(const QJsonObject &request)
{
    auto *window = qobject_cast<QMainWindow *>(publishedWindow(request.value(KeyWindow)));
    if (!window)
        return std::nullopt;
    // QMainWindow creates an empty menu bar when it has none, so a main window always yields a
    // handle.
    return static_cast<double>(handleOf(window->menuBar()));
}

QAction *PublishedWindows::actionAt(const QJsonObject &request) const
{
    const QList<QAction *> actions = menuActions(objectOf(request.value(KeyMenu)));
    // A missing position becomes -1 and fails the range check below.
    const int position = request.value(KeyPosition).toInt(-1);
    return position >= 0 && position < actions.size() ? actions.at(position) : nullptr;
}

std::optional<QJsonValue> PublishedWindows::subMenu(const QJsonObject &request)
{
    QAction *action = actionAt(request);
    // A plain entry has no menu, and handleOf turns that null into 0, the same answer as for a
    // position outside the menu.
    return static_cast<double>(action ? handleOf(action->menu()) : 0);
}

std::optional<QJsonValue> PublishedWindows::menuItemId(const QJsonObject &request)
{
    const QAction *action = actionAt(request);
    // -1 stands for an entry that opens a submenu or for no entry at all, and 0 for a separator.
    if (!action || action->menu())
        return -1;
    return action->isSeparator() ? 0 : WindowIds::commandId(action);
}

std::optional<QJsonValue> PublishedWindows::command(const QJsonObject &request)
{
    QWidget *window = publishedWindow(request.value(KeyWindow));
    if (!window)
        return std::nullopt;
    const int id = request.value(KeyId).toInt();
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window)) {
        QAction *action = findCommand(mainWindow->menuBar(), id);
        // An unknown or disabled entry gives the result false, while a window that is not
        // published fails the request.
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // In other windows the id names a control. One that is missing or is no button becomes null in
    // the cast and is refused below.
    auto *button = qobject_cast<QAbstractButton *>(findControl(window, id));
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

std::optional<QJsonValue> PublishedWindows::dialogItem(const QJsonObject &request)
{
    QWidget *window = publishedWindow(request.value(KeyWindow));
    if (!window)
        return std::nullopt;
    // Without a control of that id the handle is 0.
    return static_cast<double>(handleOf(findControl(window, request.value(KeyId).toInt())));
}

std::optional<QJsonValue> PublishedWindows::setText(const QJsonObject &request)
{
    QWidget *widget = widgetOf(request.value(KeyWindow));
    if (!widget)
        return std::nullopt;
    const QString text = request.value(KeyText).toString();
    // The types are tried in the order that text uses, so what is set here can be read back there.
    if (widget->isWindow())
        widget->setWindowTitle(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else
        return false;
    return true;
}

std::optional<QJsonValue> PublishedWindows::show(const QJsonObject &request)
{
    QWidget *window = publishedWindow(request.value(KeyWindow));
    if (!window)
        return std::nullopt;
    using platform::ShowCommand;
    // A number that none of the cases lists changes nothing and gives false.
    switch (static_cast<ShowCommand>(request.value(KeyShow).toInt(-1))) {
    case ShowCommand::Hide:
        window->hide();
        return true;
    case ShowCommand::Normal:
    case ShowCommand::Restore:
        window->showNormal();
        return true;
    case ShowCommand::ShowMinimised:
    case ShowCommand::Minimise:
        window->showMinimized();
        return true;
    case ShowCommand::Show:
        window->show();
        return true;
    }
    return false;
}
