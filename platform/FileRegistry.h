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
    // The first line that is none of a blank line, a ; comment, a [key] header and
    // a name=value line, with its number; a text value without its closing quote
    // counts as such a line. Empty for a file without one, or no file.
    QString problem() const override;

private:
    QStringList readLines() const;

    QString m_path;
};

} // namespace platform
