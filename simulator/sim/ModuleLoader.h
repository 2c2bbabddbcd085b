// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads the simulator's modules: every file in the Modules folder that answers
// the module interface's version is started with the host's map; any other file
// is reported on the simulator's log and left alone.

#include "ModuleInterface.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLibrary;
class SimLog;

class ModuleLoader
{
public:
    explicit ModuleLoader(SimLog &log);
    // Stops every started module; the libraries stay loaded, as their objects
    // may still be reached while the program ends.
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    // Starts the modules of folder in name order. host must outlive the loader.
    void loadAll(const QString &folder, const FsModuleHost &host);
    // The file names of the modules that were started.
    QStringList started() const;
    void stopAll();

private:
    struct Started
    {
        QString fileName;
        FsModuleStopFunction stop = nullptr;
    };

    void load(const QString &path, const FsModuleHost &host);

    SimLog &m_log;
    std::vector<Started> m_started;
    std::vector<std::unique_ptr<QLibrary>> m_libraries;
};
