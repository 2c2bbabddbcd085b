// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryRegistry.h"

namespace platform {

// Keeps values in a hash of hashes, with key names and value names lowered both on storing and on
// lookup, so case never separates two entries.
QString MemoryRegistry::keyName(RootKey root, const QString &keyPath)
{
    return (rootKeyName(root) + QLatin1Char('\\') + keyPath).toLower();
}

void MemoryRegistry::addKey(RootKey root, const QString &keyPath)
{
    // operator[] creates a missing entry as its side effect and leaves the values of an existing
    // key alone.
    m_keys[keyName(root, keyPath)];
}

void MemoryRegistry::setNonText(RootKey root, const QString &keyPath, const QString &valueName)
{
    m_keys[keyName(root, keyPath)].insert(valueName.toLower(), QString());
}

QString MemoryRegistry::readString(RootKey root, const QString &keyPath,
                                   const QString &valueName) const
{
    const auto key = m_keys.constFind(keyName(root, keyPath));
    if (key == m_keys.constEnd())
        return {};
    // A missing value also comes back null, so it reads as notString() just as a non-text value
    // does.
    const QString text = key->value(valueName.toLower());
    return text.isNull() ? notString() : text;
}

bool MemoryRegistry::writeString(RootKey root, const QString &keyPath, const QString &valueName,
                                 const QString &text)
{
    // An empty text must stay distinguishable from a non-text value.
    m_keys[keyName(root, keyPath)].insert(valueName.toLower(),
                                          text.isNull() ? QStringLiteral("") : text);
    return true;
}

} // namespace platform
