// SPDX-License-Identifier: GPL-3.0-or-later
#include "Win32Registry.h"

#include <windows.h>

#include <vector>

namespace platform {

namespace {

// Reads and writes single string values, opening the key for each call and closing it again before
// returning, so no registry handle outlives a call. rootHandle() and wide() turn the interface's
// root and strings into what the Win32 functions take.
HKEY rootHandle(RootKey root)
{
    switch (root) {
    case RootKey::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RootKey::CurrentUser:
        return HKEY_CURRENT_USER;
    case RootKey::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RootKey::Users:
        return HKEY_USERS;
    }
    // Reached only by a value outside the four cases above.
    return HKEY_LOCAL_MACHINE;
}

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

} // namespace

QString Win32Registry::readString(RootKey root, const QString &keyPath,
                                  const QString &valueName) const
{
    // Reading needs only query access; asking for more fails for ordinary users
    // under HKEY_LOCAL_MACHINE.
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootHandle(root), wide(keyPath), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD bytes = 0;
    // Stays the answer when the value is missing, is of another type or cannot be read; a key that
    // cannot be opened gives a null string instead.
    QString result = notString();
    // This first query passes no buffer and fetches just the type and the size in bytes.
    if (RegQueryValueExW(key, wide(valueName), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // Stored strings need not end in a zero, so one more element is kept for it: "COM3" with
        // its terminator is 10 bytes and gets 6 elements.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, wide(valueName), nullptr, &type,
                             reinterpret_cast<BYTE *>(buffer.data()), &bytes) == ERROR_SUCCESS)
            result = QString::fromWCharArray(buffer.data());
    }
    RegCloseKey(key);
    return result;
}

bool Win32Registry::writeString(RootKey root, const QString &keyPath, const QString &valueName,
                                const QString &text)
{
    HKEY key = nullptr;
    // Opens the key, or creates it along with any missing parents.
    if (RegCreateKeyExW(rootHandle(root), wide(keyPath), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and counts the terminator: "COM3" gives (4 + 1) * 2 = 10.
    const auto bytes = DWORD((text.size() + 1) * sizeof(wchar_t));
    const bool stored =
        RegSetValueExW(key, wide(valueName), 0, REG_SZ, reinterpret_cast<const BYTE *>(wide(text)),
                       bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

} // namespace platform
