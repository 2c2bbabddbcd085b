// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system registry as Navoria and the simulator stand-in use it: read a text
// value under a root key, and write one (the stand-in's install step does).

#include <QString>

namespace platform {

enum class RootKey
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users
};

// The name a root key has in registry paths and in the stand-in's file.
QString rootKeyName(RootKey root);

class Registry
{
public:
    // What a read gives for a value that is missing or does not hold text.
    static QString notString() { return QStringLiteral("--Not String--"); }

    virtual ~Registry() = default;

    // The text of valueName under keyPath; the empty string when the key cannot
    // be opened; notString() when the value is missing or is not of the text type.
    // Key paths and value names compare without regard to case.
    virtual QString readString(RootKey root, const QString &keyPath,
                               const QString &valueName) const = 0;

    // Stores a text value, creating the key when needed. False when it could
    // not be stored.
    virtual bool writeString(RootKey root, const QString &keyPath, const QString &valueName,
                             const QString &text) = 0;

    // What is wrong with the registry's own store, naming where (a file and a
    // line, say); empty when nothing is, or when the store cannot tell.
    virtual QString problem() const { return {}; }
};

} // namespace platform
