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
    //
    // A question left unanswered in time makes the simulator count as silent (it is
    // stopped, or too busy): from then on questions fail at once, without being
    // sent and without waiting, until the simulator has answered what it was asked
    // before. So a stopped simulator costs one time-out, not one per question, and
    // no command is queued that it would carry out when it runs again.
    explicit SimWindowsClient(QString endpoint, int answerTimeoutMs = 500);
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
    bool silent() const override { return m_silent; }
    void assumeSilent() override;

private:
    // The answer's result, or nothing when there was no good answer in time.
    std::optional<QJsonValue> ask(const QJsonObject &request, int timeoutMs);
    bool connectSocket(int timeoutMs);
    quint64 askHandle(const QJsonObject &request);
    bool askBool(const QJsonObject &request, int timeoutMs);
    // While silent: whether every question sent so far has been answered; asks a
    // harmless one when the connection was lost. Never waits.
    bool answeredAgain();
    // Sends the harmless question whose answer tells that the simulator is back.
    void sendProbe();
    void dropConnection();

    QString m_endpoint;
    int m_answerTimeoutMs;
    std::unique_ptr<QLocalSocket> m_socket;
    bool m_silent = false;
    int m_unanswered = 0; // questions sent on m_socket whose answers are still due
};

} // namespace platform
