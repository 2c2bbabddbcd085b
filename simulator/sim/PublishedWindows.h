// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's windows, menus and dialog controls as another program sees
// them: numbered handles, and the answers to the window socket's questions.

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <optional>

class QAction;
class QWidget;

class PublishedWindows : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Answers one request of the window socket (see SimWindowsProtocol.h).
    QJsonObject answer(const QJsonObject &request);

private:
    quint64 handleOf(QObject *object);
    QObject *objectOf(const QJsonValue &handle) const;
    QWidget *publishedWindow(const QJsonValue &handle) const;
    QWidget *widgetOf(const QJsonValue &handle) const;
    QAction *actionAt(const QJsonObject &request) const;

    std::optional<QJsonValue> find(const QJsonObject &request);
    std::optional<QJsonValue> owner(const QJsonObject &request);
    std::optional<QJsonValue> minimised(const QJsonObject &request);
    std::optional<QJsonValue> text(const QJsonObject &request);
    std::optional<QJsonValue> menuBar(const QJsonObject &request);
    std::optional<QJsonValue> subMenu(const QJsonObject &request);
    std::optional<QJsonValue> menuItemId(const QJsonObject &request);
    std::optional<QJsonValue> command(const QJsonObject &request);
    std::optional<QJsonValue> dialogItem(const QJsonObject &request);
    std::optional<QJsonValue> setText(const QJsonObject &request);
    std::optional<QJsonValue> show(const QJsonObject &request);

    quint64 m_nextHandle = 1;
    QHash<quint64, QPointer<QObject>> m_objects;
    QHash<const QObject *, quint64> m_handles;
};
