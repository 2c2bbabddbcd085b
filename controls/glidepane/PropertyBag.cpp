// SPDX-License-Identifier: GPL-3.0-or-later
#include "PropertyBag.h"

namespace uictl {

QVariant PropertyBag::readProperty(const QString &name, const QVariant &defaultValue) const
{
    const qsizetype at = indexOf(name);
    // A stored value is returned even when it is an invalid QVariant; the default serves only for
    // a name that is absent.
    return at < 0 ? defaultValue : m_entries.at(at).second;
}

void PropertyBag::writeProperty(const QString &name, const QVariant &value)
{
    // An overwritten entry keeps its place and the spelling it was first written with. Looking up
    // before appending also keeps names unique regardless of case, so indexOf can stop at its
    // first match.
    const qsizetype at = indexOf(name);
    if (at < 0)
        m_entries.append({name, value});
    else
        m_entries[at].second = value;
}

bool PropertyBag::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

QStringList PropertyBag::names() const
{
    QStringList all;
    all.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        all.append(entry.first);
    return all;
}

qsizetype PropertyBag::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace uictl
