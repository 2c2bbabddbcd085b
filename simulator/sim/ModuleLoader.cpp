// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleLoader.h"

#include "SimLog.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

// Turns the files of a folder into running modules and stops them again. load opens each file as a
// library, looks up its three entry points, checks the version and calls start, with the outcome
// reported to the log. Only modules whose start returned 0 enter m_started, which started and
// stopAll work from.
ModuleLoader::ModuleLoader(SimLog &log)
    : m_log(log)
{}

ModuleLoader::~ModuleLoader()
{
    stopAll();
}

void ModuleLoader::loadAll(const QString &folder, const FsModuleHost &host)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files)
        load(file.absoluteFilePath(), host);
    if (m_started.empty())
        m_log.report(QStringLiteral("no module started from %1; no link will answer").arg(folder));
}

void ModuleLoader::load(const QString &path, const FsModuleHost &host)
{
    const QString name = QFileInfo(path).fileName();
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        m_log.report(QStringLiteral("ignored %1: not a loadable module (%2)")
                         .arg(name, library->errorString()));
        return;
    }
    const auto version =
        reinterpret_cast<FsModuleVersionFunction>(library->resolve("fsmodule_version"));
    const auto start = reinterpret_cast<FsModuleStartFunction>(library->resolve("fsmodule_start"));
    const auto stop = reinterpret_cast<FsModuleStopFunction>(library->resolve("fsmodule_stop"));
    // version is called only after all three functions were found, so a library lacking one of
    // them is never called into.
    if (!version || !start || !stop || version() != FsModuleInterfaceVersion) {
        m_log.report(QStringLiteral("ignored %1: not a simulator module of interface version %2")
                         .arg(name)
                         .arg(int(FsModuleInterfaceVersion)));
        // Nothing was started, so the library can be unloaded at once.
        library->unload();
        return;
    }
    if (const int result = start(&host); result != 0) {
        m_log.report(QStringLiteral("module %1 did not start (code %2)").arg(name).arg(result));
        // start has already run here, so the library is kept loaded, but without an entry in
        // m_started its stop is not called.
        m_libraries.push_back(std::move(library));
        return;
    }
    m_log.report(QStringLiteral("started module %1").arg(name));
    m_started.push_back({name, stop});
    m_libraries.push_back(std::move(library));
}

QStringList ModuleLoader::started() const
{
    QStringList names;
    for (const Started &module : m_started)
        names.append(module.fileName);
    return names;
}

void ModuleLoader::stopAll()
{
    // Modules stop in the reverse of their starting order.
    for (auto it = m_started.rbegin(); it != m_started.rend(); ++it)
        it->stop();
    // Clearing the list keeps the destructor from stopping modules a second time after an explicit
    // stopAll.
    m_started.clear();
}
