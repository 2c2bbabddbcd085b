// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemInfoTool.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace uictl {

namespace {

SystemInfoTool::RegistryReader &replacementReader()
{
    // Starts out as an empty function, which tests false in readRegistry and makes each lookup
    // find nothing until a reader is set.
    static SystemInfoTool::RegistryReader reader;
    return reader;
}

std::optional<QString> readRegistry(const QString &key, const QString &valueName)
{
    if (replacementReader())
        return replacementReader()(key, valueName);
    return std::nullopt;
}

} // namespace

void SystemInfoTool::setRegistryReader(RegistryReader reader)
{
    replacementReader() = std::move(reader);
}

std::optional<QStringList> SystemInfoTool::command()
{
    const auto path = readRegistry(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                   QStringLiteral("PATH"));
    // The full command line under PATH takes precedence; the folder entry is consulted only if
    // this one is missing, empty or splits into nothing, as a value of blanks does.
    if (path && !path->isEmpty()) {
        // Splitting honours double quotes, so a quoted program path containing spaces stays one
        // element, followed by its arguments.
        QStringList line = QProcess::splitCommand(*path);
        if (!line.isEmpty())
            return line;
    }
    const auto folder = readRegistry(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                     QStringLiteral("MSINFO"));
    if (folder && !folder->isEmpty()) {
        const QString program = QDir(*folder).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo::exists(program))
            return QStringList{program};
    }
    return std::nullopt;
}

bool SystemInfoTool::start()
{
    const auto line = command();
    if (!line)
        return false;
    // Taking the first element is sound because command() returns either nothing or a list with at
    // least the program in it.
    return QProcess::startDetached(line->constFirst(), line->mid(1));
}

} // namespace uictl
