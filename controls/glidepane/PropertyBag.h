// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored property set a host window keeps for each control placed on it: values
// by name in the order they were written, names matched without regard to case.

#include "GlidepaneExport.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace uictl {

class GLIDEPANE_EXPORT PropertyBag
{
public:
    using Entry = std::pair<QString, QVariant>;

    // The stored value of that name, or defaultValue when there is none.
    QVariant readProperty(const QString &name, const QVariant &defaultValue = {}) const;
    // Replaces the value of that name where it is stored, else appends it.
    void writeProperty(const QString &name, const QVariant &value);

    bool contains(const QString &name) const;
    QStringList names() const;
    const QList<Entry> &entries() const { return m_entries; }

private:
    qsizetype indexOf(const QString &name) const;

    QList<Entry> m_entries;
};

} // namespace uictl
