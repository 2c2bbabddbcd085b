// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in simulator for tests and benchmarks: loads FS6IPC.dll from the program
// folder and runs it on a serving thread of its own, so blocking clients can call it.

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <functional>
#include <vector>

#include "ModuleInterface.h"

class ModuleTestHost
{
public:
    struct Written
    {
        unsigned int offset = 0;
        unsigned int length = 0;
        bool operator==(const Written &) const = default;
    };

    explicit ModuleTestHost(const QString &programFolder);
    ~ModuleTestHost();

    // Loads the module and checks its interface version; the reason when it fails.
    QString load();
    // fsmodule_start on the serving thread; its result (0 when serving). An empty
    // endpoint lets the module find its own by the endpoint rule.
    int start(const QByteArray &endpoint = {});
    int startWithoutMap();
    // Serves on a link socket of this process's own (named from tag and the
    // process id, set for the clients too); the problem when it cannot.
    QString servePrivately(const QByteArray &tag);
    void stop();

    // Blocks the serving thread, as a simulator that hangs would, until thaw();
    // returns once it is blocked.
    void freeze();
    void thaw();

    QByteArray mapBytes(unsigned int offset, unsigned int length);
    void setMapBytes(unsigned int offset, const QByteArray &bytes);
    QList<Written> takeWritten();

private:
    void onServingThread(const std::function<void()> &work);
    int startOnServingThread(const FsModuleHost &host);
    static void recordWritten(void *context, unsigned int offset, unsigned int length);

    QLibrary m_library;
    FsModuleVersionFunction m_version = nullptr;
    FsModuleStartFunction m_start = nullptr;
    FsModuleStopFunction m_stop = nullptr;
    std::vector<unsigned char> m_map;
    QByteArray m_endpoint;
    QThread m_thread;
    QObject *m_threadContext = nullptr;
    QSemaphore m_thawed;
    QMutex m_writtenMutex;
    QList<Written> m_written;
    bool m_serving = false;
    bool m_frozen = false;
};
