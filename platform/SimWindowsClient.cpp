// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimWindowsClient.h"

#include "SimWindowsProtocol.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QLocalSocket>

namespace platform {

using namespace simwindows;

namespace {

// Turns each question about a window into one line of JSON on a local socket, and the line that
// answers it into a handle, a flag, a number or a text. The public methods build a message with
// request and hand it to ask, directly or through askHandle and askBool. m_unanswered counts the
// questions on the present connection whose answers have not been taken. While m_silent is set,
// ask fails at once until answeredAgain has taken them all, so a late answer is not mistaken for
// the reply to a newer question.
QJsonObject request(QLatin1String op,
                    std::initializer_list<std::pair<QLatin1String, QJsonValue>> fields)
{
    QJsonObject object{{KeyOp, op}};
    for (const auto &[key, value] : fields)
        object.insert(key, value);
    return object;
}

QJsonValue handleValue(quint64 handle)
{
    // JSON numbers are handled as doubles, which hold whole numbers exactly up to 2 to the power
    // 53; a larger handle could come back changed.
    return static_cast<double>(handle);
}

} // namespace

SimWindowsClient::SimWindowsClient(QString endpoint, int answerTimeoutMs)
    : m_endpoint(std::move(endpoint))
    , m_answerTimeoutMs(answerTimeoutMs)
{}

SimWindowsClient::~SimWindowsClient() = default;

bool SimWindowsClient::connectSocket(int timeoutMs)
{
    if (m_socket && m_socket->state() == QLocalSocket::ConnectedState)
        return true;
    // Created here so that it belongs to the thread that uses it.
    dropConnection();
    m_socket = std::make_unique<QLocalSocket>();
    m_socket->connectToServer(m_endpoint);
    // On failure the socket stays, because ask reads its error before dropping it.
    return m_socket->waitForConnected(timeoutMs);
}

std::optional<QJsonValue> SimWindowsClient::ask(const QJsonObject &message, int timeoutMs)
{
    // When answeredAgain ends the silence, this same question goes out straight away.
    if (m_silent && !answeredAgain())
        return std::nullopt;
    // One deadline spans the whole exchange: if connecting takes 200 of 500 ms, 300 are left for
    // sending and for the answer.
    const QDeadlineTimer deadline(timeoutMs);
    if (!connectSocket(timeoutMs)) {
        // A socket that is there but takes no connection in time belongs to a
        // simulator that does not run on; a refused or missing one, to none.
        m_silent = m_socket->error() == QLocalSocket::SocketTimeoutError;
        dropConnection();
        return std::nullopt;
    }
    // Compact JSON escapes line breaks inside texts, so the newline added here can only mean the
    // end of the message.
    m_socket->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    // Counted before the wait, since a question whose sending timed out may still go out and be
    // answered.
    ++m_unanswered;
    if (!m_socket->waitForBytesWritten(int(deadline.remainingTime()))) {
        // What is left of the question still goes out when the simulator reads again.
        m_silent = m_socket->state() == QLocalSocket::ConnectedState;
        if (!m_silent)
            dropConnection();
        return std::nullopt;
    }
    while (!m_socket->canReadLine()) {
        // An answer this long without a newline is given up along with its connection, as its
        // remainder would be read as the next answer.
        if (m_socket->bytesAvailable() > MaxMessageBytes) {
            dropConnection();
            return std::nullopt;
        }
        if (deadline.hasExpired() || !m_socket->waitForReadyRead(int(deadline.remainingTime()))) {
            // The connection is kept: the late answer, taken and dropped by a later
            // question, tells that the simulator runs again.
            m_silent = m_socket->state() == QLocalSocket::ConnectedState;
            if (!m_silent)
                dropConnection();
            return std::nullopt;
        }
    }
    --m_unanswered;
    const QJsonObject answer =
        QJsonDocument::fromJson(m_socket->readLine(MaxMessageBytes)).object();
    // A line that is not a JSON object parses to an empty one, which has no KeyOk and so counts as
    // a refusal.
    if (!answer.value(KeyOk).toBool())
        return std::nullopt;
    return answer.value(KeyResult);
}

// Runs ahead of each question during a silence and must not wait. Without a connection it makes
// one, sends a probe and still reports false; a later call takes the answers that have come, and
// the silence ends once none is outstanding.
bool SimWindowsClient::answeredAgain()
{
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState) {
        dropConnection();
        m_socket = std::make_unique<QLocalSocket>();
        m_socket->connectToServer(m_endpoint);
        if (!m_socket->waitForConnected(0))
            return false;
        sendProbe();
        return false;
    }
    m_socket->waitForReadyRead(0); // takes in what has come, without waiting
    // After one timed-out question the count is 1, and its late line brings it to 0. A line that
    // has only partly arrived is left for the next call.
    while (m_unanswered > 0 && m_socket->canReadLine()) {
        m_socket->readLine(MaxMessageBytes);
        --m_unanswered;
    }
    if (m_socket->bytesAvailable() > MaxMessageBytes) {
        dropConnection();
        return false;
    }
    if (m_unanswered > 0)
        return false;
    m_silent = false;
    return true;
}

void SimWindowsClient::sendProbe()
{
    // A question that changes nothing, so that its answer can tell that the
    // simulator is back.
    m_socket->write(QJsonDocument(request(OpFind, {})).toJson(QJsonDocument::Compact) + '\n');
    // Hands the bytes to the system without waiting, as nothing after this is sure to send them.
    m_socket->flush();
    ++m_unanswered;
}

void SimWindowsClient::assumeSilent()
{
    if (m_silent)
        return;
    m_silent = true;
    // Without a question outstanding nothing would tell that it is back; without
    // a connection the next question makes one and asks.
    if (m_socket && m_socket->state() == QLocalSocket::ConnectedState && m_unanswered == 0)
        sendProbe();
}

// Abort closes at once and discards unsent bytes. The count returns to 0 with it, because answers
// owed on this connection cannot arrive on the next.
void SimWindowsClient::dropConnection()
{
    if (m_socket)
        m_socket->abort();
    m_socket.reset();
    m_unanswered = 0;
}

quint64 SimWindowsClient::askHandle(const QJsonObject &message)
{
    const auto result = ask(message, m_answerTimeoutMs);
    // Negative numbers are refused before the cast, since converting one such as -1 from double to
    // an unsigned type is undefined.
    if (!result || !result->isDouble() || result->toDouble() < 0)
        return 0;
    return static_cast<quint64>(result->toDouble());
}

bool SimWindowsClient::askBool(const QJsonObject &message, int timeoutMs)
{
    const auto result = ask(message, timeoutMs);
    // A silent simulator, a refusal and a result that is not a boolean all read as false.
    return result && result->toBool();
}

WindowHandle SimWindowsClient::findWindow(const std::optional<QString> &className,
                                          const std::optional<QString> &title)
{
    // An absent class or title leaves its key out, while an empty title is sent as an empty text;
    // that keeps "any title" apart from "no title".
    QJsonObject message = request(OpFind, {});
    if (className)
        message.insert(KeyClass, *className);
    if (title)
        message.insert(KeyTitle, *title);
    return askHandle(message);
}

WindowHandle SimWindowsClient::owner(WindowHandle window)
{
    return askHandle(request(OpOwner, {{KeyWindow, handleValue(window)}}));
}

bool SimWindowsClient::isMinimised(WindowHandle window)
{
    return askBool(request(OpMinimised, {{KeyWindow, handleValue(window)}}), m_answerTimeoutMs);
}

std::optional<QString> SimWindowsClient::text(WindowHandle window)
{
    const auto result = ask(request(OpText, {{KeyWindow, handleValue(window)}}), m_answerTimeoutMs);
    // An empty text is a valid answer and stays distinct from nothing.
    if (!result || !result->isString())
        return std::nullopt;
    return result->toString();
}

MenuHandle SimWindowsClient::menuBar(WindowHandle window)
{
    return askHandle(request(OpMenuBar, {{KeyWindow, handleValue(window)}}));
}

MenuHandle SimWindowsClient::subMenu(MenuHandle menu, int position)
{
    return askHandle(request(OpSubMenu, {{KeyMenu, handleValue(menu)}, {KeyPosition, position}}));
}

int SimWindowsClient::menuItemId(MenuHandle menu, int position)
{
    const auto result =
        ask(request(OpMenuItemId, {{KeyMenu, handleValue(menu)}, {KeyPosition, position}}),
            m_answerTimeoutMs);
    // A number that is not whole, such as 2.5, also gives -1.
    return result && result->isDouble() ? result->toInt(-1) : -1;
}

// The caller's timeout takes the place of m_answerTimeoutMs. False does not prove that the command
// was not carried out, since it may have been sent before the time ran out.
bool SimWindowsClient::sendCommand(WindowHandle window, int commandId, int timeoutMs)
{
    return askBool(request(OpCommand, {{KeyWindow, handleValue(window)}, {KeyId, commandId}}),
                   timeoutMs);
}

WindowHandle SimWindowsClient::dialogItem(WindowHandle dialog, int controlId)
{
    return askHandle(request(OpDialogItem, {{KeyWindow, handleValue(dialog)}, {KeyId, controlId}}));
}

bool SimWindowsClient::setText(WindowHandle window, const QString &text)
{
    return askBool(request(OpSetText, {{KeyWindow, handleValue(window)}, {KeyText, text}}),
                   m_answerTimeoutMs);
}

bool SimWindowsClient::showWindow(WindowHandle window, ShowCommand command)
{
    return askBool(
        request(OpShow, {{KeyWindow, handleValue(window)}, {KeyShow, static_cast<int>(command)}}),
        m_answerTimeoutMs);
}

} // namespace platform
