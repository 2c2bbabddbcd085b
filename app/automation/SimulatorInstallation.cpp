// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatorInstallation.h"

#include "situation/SituationFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// Relative to the installation folder; the space after the separator is part of
// the name the simulator gives it.
const QString TemporarySituation = QStringLiteral("pilots/ Program Generated Temporary Flight.STN");
const QString SituationKey = QStringLiteral("situation=");
const QString SituationExtension = QStringLiteral(".STN");

bool endsInSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
}

// The entry of folder whose name matches name without regard to case, the way the
// simulator's own file system finds it; empty when there is none.
QString entryIgnoringCase(const QString &folder, const QString &name)
{
    if (QFileInfo::exists(folder + name))
        return folder + name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    }
    return {};
}

// The existing file that relative (separated by either slash) names below folder,
// matched without regard to case; empty when there is no such file.
QString existingFile(const QString &folder, const QString &relative)
{
    QString path = folder;
    QString normalised = relative;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normalised.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path = entryIgnoringCase(path, parts.at(i));
        if (path.isEmpty())
            return {};
        if (i + 1 < parts.size())
            path += QLatin1Char('/');
    }
    return !parts.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

// The whole file, or nothing when there is no such file or it cannot be read.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

SimulatorInstallation::SimulatorInstallation(const platform::Registry &registry,
                                             ProgramFlags &flags)
    : m_registry(registry)
    , m_flags(flags)
{}

QString SimulatorInstallation::readregistrystring(platform::RootKey root, const QString &keyPath,
                                                  const QString &valueName) const
{
    return m_registry.readString(root, keyPath, valueName);
}

QString SimulatorInstallation::simulatorfolder()
{
    const std::optional<QString> folder = folderIn(
        readregistrystring(platform::RootKey::LocalMachine, registryKey(), registryValue()));
    if (!folder)
        return {};
    m_flags.simfolder = *folder;
    return m_flags.simfolder;
}

std::optional<QString> SimulatorInstallation::folderIn(const QString &entry)
{
    // Windows file names ignore case, so the entry may spell the program in any
    // case; the folder keeps its own spelling because other file systems do not.
    const qsizetype at = entry.indexOf(programName(), 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return entry.left(at);
}

QString SimulatorInstallation::currentaircraft()
{
    if (m_flags.simfolder.isEmpty() && simulatorfolder().isEmpty())
        return {};
    if (!endsInSeparator(m_flags.simfolder))
        m_flags.simfolder += QDir::separator();

    // Situation files are read only as far as the title can reach: this runs
    // every few seconds, and the file is the simulator's, of any length.
    if (const auto temporary =
            situation::readTitleBytes(existingFile(m_flags.simfolder, TemporarySituation)))
        return m_flags.cachedaircraft = situation::titleIn(*temporary);
    if (!m_flags.cachedaircraft.isEmpty())
        return m_flags.cachedaircraft;

    const auto config = readFile(existingFile(m_flags.simfolder, configName()));
    // Nothing is learnt from a configuration that cannot be read, so the next
    // call tries again.
    if (!config)
        return defaultAircraft();
    const QString relative = situationIn(*config);
    const auto configured =
        relative.isEmpty() ? std::nullopt
                           : situation::readTitleBytes(
                                 existingFile(m_flags.simfolder, relative + SituationExtension));
    return m_flags.cachedaircraft =
               configured ? situation::titleIn(*configured) : defaultAircraft();
}

QString SimulatorInstallation::situationIn(const QByteArray &config)
{
    for (QByteArray line : config.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromLatin1(line);
        if (text.left(SituationKey.size()).compare(SituationKey, Qt::CaseInsensitive) == 0)
            return text.mid(text.indexOf(QLatin1Char('=')) + 1);
    }
    return {};
}
