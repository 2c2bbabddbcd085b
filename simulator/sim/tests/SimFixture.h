// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the simulator program's tests share: a simulator session in a temporary
// installation, and running blocking client calls off the GUI thread while the
// simulator keeps answering on it.

#include "Installation.h"
#include "SimLog.h"
#include "SimSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <memory>

// Runs work on a thread of its own and lets the GUI thread's events run until it
// is done; an answer that never comes ends the wait after ten seconds.
template <typename Work> auto onClientThread(Work work) -> std::optional<decltype(work())>
{
    auto future = std::async(std::launch::async, std::move(work));
    const QDeadlineTimer deadline(10000);
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (deadline.hasExpired())
            return std::nullopt;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return future.get();
}

struct SimFixture
{
    QTemporaryDir dir;
    SimLog log;
    std::unique_ptr<SimSession> session;

    // A session in an empty folder: no scenery, the default aircraft.
    void start()
    {
        session = std::make_unique<SimSession>(Installation(dir.path()), log);
        session->prepare();
    }
};
