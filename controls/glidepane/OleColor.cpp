// SPDX-License-Identifier: GPL-3.0-or-later
#include "OleColor.h"

#include <QPalette>

namespace uictl {

namespace {

constexpr quint32 SystemColorFlag = 0x80000000;

QPalette::ColorRole roleOf(quint32 index)
{
    switch (index) {
    case 4: // menu
        return QPalette::Window;
    case 5: // window background
        return QPalette::Base;
    case 7: // menu text
    case 9: // caption text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 0x0D: // highlight
        return QPalette::Highlight;
    case 0x0E: // highlighted text
        return QPalette::HighlightedText;
    case 0x10: // button shadow
        return QPalette::Dark;
    case 0x12: // button text
        return QPalette::ButtonText;
    case 0x14: // button highlight
        return QPalette::Light;
    case 0x15: // 3D dark shadow
        return QPalette::Shadow;
    case 0x17: // tooltip text
        return QPalette::ToolTipText;
    case 0x18: // tooltip background
        return QPalette::ToolTipBase;
    default: // button face and the colours the palette has no role for
        return QPalette::Button;
    }
}

} // namespace

QColor OleColor::toColor(quint32 color, const QPalette &palette)
{
    if (color & SystemColorFlag)
        return palette.color(roleOf(color & 0xFF));
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace uictl
