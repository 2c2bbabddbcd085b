// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds and starts the desktop's system information tool for the about dialogs, from
// where the local machine's registry records it.

#include "GlidepaneExport.h"

#include <QString>

#include <functional>
#include <optional>

namespace uictl {

class GLIDEPANE_EXPORT SystemInfoTool
{
public:
    // Reads a text value of a key under the local machine's root; nothing when the key
    // or value is missing or is not text.
    using RegistryReader =
        std::function<std::optional<QString>(const QString &key, const QString &valueName)>;

    // Replaces the registry the tool is looked up in; an empty reader restores the
    // system's own. This desktop keeps no such registry, so its own finds nothing.
    static void setRegistryReader(RegistryReader reader);

    // The tool's program and arguments, when the registry names one that exists.
    static std::optional<QStringList> command();
    // Starts the tool; false when there is none or it would not start.
    static bool start();
};

} // namespace uictl
