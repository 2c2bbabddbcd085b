// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows registry behind the Registry interface.

#include "Registry.h"

namespace platform {

class Win32Registry : public Registry
{
public:
    QString readString(RootKey root, const QString &keyPath,
                       const QString &valueName) const override;
    bool writeString(RootKey root, const QString &keyPath, const QString &valueName,
                     const QString &text) override;
};

} // namespace platform
