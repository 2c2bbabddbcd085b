// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Desktop windows where the simulator stand-in publishes its own: the client of
// its window socket. Every question waits a bounded time; failures are values.

#include "DesktopWindows.h"

#include <QJsonObject>
#include <QJsonValue>

#include <memory>

class QLocalSocket;

namespace platform {

class SimWindowsClient : public DesktopWindows
{
public:
    // answerTimeoutMs bounds the connect and each answer (a command's own time-out
    // bounds its answer). The client is used from one thread at a time.
    explicit SimWindowsClient(QString endpoint, int answerTimeoutMs = 1000);
    ~SimWindowsClient() override;

    WindowHandle findWindow(const std::optional<QString> &className,
                            const std::optional<QString> &title) override;
    WindowHandle owner(WindowHandle window) override;
    bool isMinimised(WindowHandle window) override;
    std::optional<QString> text(WindowHandle window) override;
    MenuHandle menuBar(WindowHandle window) override;
    MenuHandle subMenu(MenuHandle menu, int position) override;
    int menuItemId(MenuHandle menu, int position) override;
    bool sendCommand(WindowHandle window, int commandId, int timeoutMs) override;
    WindowHandle dialogItem(WindowHandle dialog, int controlId) override;
    bool setText(WindowHandle window, const QString &text) override;
    bool showWindow(WindowHandle window, ShowCommand command) override;

private:
    // The answer's result, or nothing when there was no good answer in time.
    std::optional<QJsonValue> ask(const QJsonObject &request, int timeoutMs);
    bool connectSocket(int timeoutMs);
    quint64 askHandle(const QJsonObject &request);
    bool askBool(const QJsonObject &request, int timeoutMs);

    QString m_endpoint;
    int m_answerTimeoutMs;
    std::unique_ptr<QLocalSocket> m_socket;
};

} // namespace platform
