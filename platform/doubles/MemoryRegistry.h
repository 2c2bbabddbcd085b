// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A registry held in memory, for tests: text and non-text values under keys,
// compared without regard to case like the real thing.

#include "Registry.h"

#include <QHash>

namespace platform {

class MemoryRegistry : public Registry
{
public:
    // Creates a key with no values, so reads of its values give notString().
    void addKey(RootKey root, const QString &keyPath);
    // Stores a value that is not text.
    void setNonText(RootKey root, const QString &keyPath, const QString &valueName);

    QString readString(RootKey root, const QString &keyPath,
                       const QString &valueName) const override;
    bool writeString(RootKey root, const QString &keyPath, const QString &valueName,
                     const QString &text) override;

private:
    // A null text marks a value that is not text.
    using Values = QHash<QString, QString>;
    static QString keyName(RootKey root, const QString &keyPath);

    QHash<QString, Values> m_keys;
};

} // namespace platform
