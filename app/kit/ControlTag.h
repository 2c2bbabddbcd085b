// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control's tag, the text it keeps for later use: the DEPARTURE button keeps
// the crash setting saved by a runway placement, "Empty" when none is saved.

#include <QString>

inline constexpr char TagProperty[] = "tag";
inline QString emptyTag()
{
    return QStringLiteral("Empty");
}
