// SPDX-License-Identifier: GPL-3.0-or-later
#include "PropertyBag.h"

PropertyBag::PropertyBag(QVariantMap values)
    : m_values(std::move(values))
    , m_order(m_values.keys())
{}

void PropertyBag::writeProperty(const QString &name, const QVariant &value,
                                const QVariant &defaultValue)
{
    if (!m_values.contains(name))
        m_order.append(name);
    // An empty value saves as the default, so loading gives back what a new
    // control would hold rather than nothing at all.
    m_values.insert(name, value.isValid() ? value : defaultValue);
}

QVariant PropertyBag::readProperty(const QString &name, const QVariant &defaultValue) const
{
    return m_values.value(name, defaultValue);
}
