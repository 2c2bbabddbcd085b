// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host form's store of a control's persisted properties: values by name, in
// the order they were written, with a default for names that are absent.

#include "simbridge_global.h"

#include <QStringList>
#include <QVariantMap>

class SIMBRIDGE_EXPORT PropertyBag
{
public:
    PropertyBag() = default;
    // A bag holding what a host read back from its form file.
    explicit PropertyBag(QVariantMap values);

    void writeProperty(const QString &name, const QVariant &value, const QVariant &defaultValue);
    QVariant readProperty(const QString &name, const QVariant &defaultValue) const;

    bool contains(const QString &name) const { return m_values.contains(name); }
    // Names in the order they were first written.
    QStringList names() const { return m_order; }
    QVariantMap values() const { return m_values; }

private:
    QVariantMap m_values;
    QStringList m_order;
};
