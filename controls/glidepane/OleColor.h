// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the controls store them: &H00BBGGRR for a colour of its own, or
// &H800000nn for the desktop's system colour nn, which follows the palette.

#include "GlidepaneExport.h"

#include <QColor>

class QPalette;

namespace uictl {

class GLIDEPANE_EXPORT OleColor
{
public:
    static constexpr quint32 ButtonFace = 0x8000000F;

    static QColor toColor(quint32 color, const QPalette &palette);
};

} // namespace uictl
