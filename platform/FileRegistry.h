// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry where the operating system has none: a text file in the form of a
// registry export, with [ROOT\key\path] sections and typed "name"=value lines.

#include "Registry.h"

#include <QStringList>

namespace platform {

// The file holds lines such as
//   [HKEY_LOCAL_MACHINE\Software\CLASSES\flight simulator]
//   "defaulticon"="/opt/fs98/fltsim98.exe,1"
//   "count"=dword:00000001
// A value written in quotes is text; dword:, hex: and any other form are kept as
// they are and read as not being text. @ names a key's default value.
class FileRegistry : public Registry
{
public:
    explicit FileRegistry(QString path);

    // NAVORIA_REGISTRY when set, else registry.ini in the user's configuration
    // folder for Navoria.
    static QString defaultPath();

    QString path() const { return m_path; }

    QString readString(RootKey root, const QString &keyPath,
                       const QString &valueName) const override;
    bool writeString(RootKey root, const QString &keyPath, const QString &valueName,
                     const QString &text) override;

private:
    QStringList readLines() const;

    QString m_path;
};

} // namespace platform
