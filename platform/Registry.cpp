// SPDX-License-Identifier: GPL-3.0-or-later
#include "Registry.h"

namespace platform {

// Gives each root key its registry name; a value outside the enumeration, which takes a cast,
// falls past the switch and gives an empty string.
QString rootKeyName(RootKey root)
{
    switch (root) {
    case RootKey::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RootKey::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RootKey::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RootKey::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return {};
}

} // namespace platform
