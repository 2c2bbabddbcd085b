// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's installation folder: the program, fltsim98.cfg with its
// SITUATION= line, the situation files in pilots/, the Modules folder, and the
// registry entries that name the folder: the simulator's own, which the last
// installation writes, and one for each kind of simulator, so that several stay
// installed side by side.

#include "situation/SituationFile.h"

#include <QString>
#include <QStringList>

namespace platform {
class Registry;
}

// What an installation is made from.
struct InstallSources
{
    QString program;       // the simulator program to copy in
    QString dataFolder;    // where Locations.mdb and model.dat are taken from, if there
    QStringList aircraft;  // one situation file is written for each title
    QString startingTitle; // the aircraft of the configured situation
    QString name;          // the kind of simulator, named in its own registry entry
};

class Installation
{
public:
    static constexpr qsizetype TitleOffset = situation::TitleOffset;
    static constexpr qsizetype SituationSize = situation::FileSize;
    static constexpr qsizetype MaxTitleLength = situation::MaxTitleLength;

    explicit Installation(QString folder);

    QString folder() const { return m_folder; }
    QString programPath() const;
    QString configPath() const;
    QString pilotsFolder() const;
    QString modulesFolder() const;
    QString temporarySituationPath() const;
    QString sceneryPath() const;
    QString logPath() const;

    // The file name (without folder) of the situation file of an aircraft.
    static QString situationName(const QString &title);
    // A situation file's bytes with the title at TitleOffset, NUL-terminated.
    static QByteArray situationBytes(const QString &title);

    // The aircraft to start with: the temporary situation's when that file
    // exists, else the configured situation's; empty when neither can be read.
    // problem, when given, receives what is wrong with the file, if anything.
    QString startingAircraft(QString *problem = nullptr) const;
    // Records a change of aircraft in the temporary situation file.
    bool writeTemporarySituation(const QString &title, QString *error) const;

    // Lays out an installation in folder and writes the registry entries naming
    // it. Files already in Modules/ stay. False with the reason in error.
    static bool install(const QString &folder, const InstallSources &sources,
                        platform::Registry &registry, QString *error);
    // The registry entry: root HKEY_LOCAL_MACHINE, this key and value.
    static QString registryKey();
    static QString registryValue();
    // The entry of each kind of simulator: this key, the kind's name as the value.
    static QString kindsKey();

private:
    QString path(const QString &relative) const;
    QString configuredSituationPath() const;
    static QString titleOfSituation(const QString &file, QString *problem);
    bool writeConfig(const QString &startingTitle, QString *error) const;
    bool writeSituations(const QStringList &titles, QString *error) const;

    QString m_folder;
};
