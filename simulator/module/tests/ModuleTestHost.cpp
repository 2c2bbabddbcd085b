// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleTestHost.h"

#include "LinkEndpoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>

#include <cstring>

// Plays the simulator for the module: it owns the variable map, loads the library, and makes the
// start and stop calls on a separate thread. That thread runs an event loop, and m_threadContext
// lives on it as the target for posted work. Calls that touch the map or the running module go
// through onServingThread, which waits for them to finish, while the module reports writes back
// through recordWritten into a list guarded by a mutex. load must succeed before start, because
// start calls the entry points it resolves.
ModuleTestHost::ModuleTestHost(const QString &programFolder)
    : m_library(QDir(programFolder).filePath(QStringLiteral("FS6IPC.dll")))
    , m_map(FsVariableMapSize, 0)
{
    m_threadContext = new QObject;
    m_threadContext->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_threadContext, &QObject::deleteLater);
    m_thread.start();
}

ModuleTestHost::~ModuleTestHost()
{
    // Stopping needs the thread's event loop, so it comes before quit; a frozen host has to be
    // thawed first, or this waits forever.
    stop();
    m_thread.quit();
    m_thread.wait();
}

QString ModuleTestHost::servePrivately(const QByteArray &tag)
{
    qputenv(simlink::EndpointVariable,
            tag + '-' + QByteArray::number(QCoreApplication::applicationPid()));
    // Resolved here once before loading, so a missing directory is reported as such and not as a
    // failed start.
    if (!simlink::resolveEndpoint(true).ok())
        return QStringLiteral("no private directory for the link");
    if (const QString problem = load(); !problem.isEmpty())
        return problem;
    return start() == 0 ? QString() : QStringLiteral("the module does not serve");
}

QString ModuleTestHost::load()
{
    if (!m_library.load())
        return m_library.errorString();
    m_version = reinterpret_cast<FsModuleVersionFunction>(m_library.resolve("fsmodule_version"));
    m_start = reinterpret_cast<FsModuleStartFunction>(m_library.resolve("fsmodule_start"));
    m_stop = reinterpret_cast<FsModuleStopFunction>(m_library.resolve("fsmodule_stop"));
    if (!m_version || !m_start || !m_stop)
        return QStringLiteral("the module lacks an entry point");
    if (m_version() != FsModuleInterfaceVersion)
        return QStringLiteral("the module speaks interface version %1").arg(m_version());
    return {};
}

int ModuleTestHost::start(const QByteArray &endpoint)
{
    // Kept in a member so that the pointer handed to the module outlives this call.
    m_endpoint = endpoint;
    const FsModuleHost host{m_map.data(), m_endpoint.isEmpty() ? nullptr : m_endpoint.constData(),
                            this, &ModuleTestHost::recordWritten};
    return startOnServingThread(host);
}

int ModuleTestHost::startWithoutMap()
{
    const FsModuleHost host{nullptr, nullptr, this, &ModuleTestHost::recordWritten};
    return startOnServingThread(host);
}

int ModuleTestHost::startOnServingThread(const FsModuleHost &host)
{
    // Capturing the result by reference works because the call blocks until the work is done.
    int result = -1;
    onServingThread([&] { result = m_start(&host); });
    // A refused second start must not clear the flag: the first server still runs and stop() has
    // to reach it.
    m_serving = m_serving || result == 0;
    return result;
}

void ModuleTestHost::stop()
{
    if (!m_serving)
        return;
    onServingThread([this] { m_stop(); });
    m_serving = false;
}

void ModuleTestHost::freeze()
{
    if (m_frozen)
        return;
    // This local semaphore is used by the posted work, so the function may not return before
    // acquiring it. The work is queued without blocking, as a blocking call would return only
    // after thaw().
    QSemaphore blocked;
    QMetaObject::invokeMethod(
        m_threadContext,
        [this, &blocked] {
            blocked.release();
            m_thawed.acquire();
        },
        Qt::QueuedConnection);
    blocked.acquire();
    m_frozen = true;
}

void ModuleTestHost::thaw()
{
    if (!m_frozen)
        return;
    m_thawed.release();
    m_frozen = false;
}

QByteArray ModuleTestHost::mapBytes(unsigned int offset, unsigned int length)
{
    QByteArray bytes;
    onServingThread(
        [&] { bytes = QByteArray(reinterpret_cast<const char *>(m_map.data() + offset), length); });
    return bytes;
}

void ModuleTestHost::setMapBytes(unsigned int offset, const QByteArray &bytes)
{
    onServingThread([&] { std::memcpy(m_map.data() + offset, bytes.constData(), bytes.size()); });
}

QList<ModuleTestHost::Written> ModuleTestHost::takeWritten()
{
    const QMutexLocker lock(&m_writtenMutex);
    // Handing out the list also empties it, so each call reports only the writes since the
    // previous one.
    return std::exchange(m_written, {});
}

// The map belongs to the serving thread, as it belongs to the simulator's thread
// in the real program; the test thread only looks at it from there.
void ModuleTestHost::onServingThread(const std::function<void()> &work)
{
    // Must not be called from the serving thread itself, which would then wait for its own event
    // loop.
    QMetaObject::invokeMethod(m_threadContext, work, Qt::BlockingQueuedConnection);
}

void ModuleTestHost::recordWritten(void *context, unsigned int offset, unsigned int length)
{
    // Runs on the serving thread inside the module's write handling, while takeWritten is called
    // from the test's thread; hence the lock.
    auto *host = static_cast<ModuleTestHost *>(context);
    const QMutexLocker lock(&host->m_writtenMutex);
    host->m_written.append({offset, length});
}
