// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heading and distance to fly as the main screen shows them ("90 Deg",
// "20.5 NM"). Whoever follows or copies the course reads these texts, as the
// pilot reads them, instead of the main screen's labels.

#include <QString>

#include <functional>

struct RouteFigures
{
    std::function<QString()> heading;
    std::function<QString()> distance;
};
