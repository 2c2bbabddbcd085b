// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four ways Navoria can follow the course to the destination.

enum class HeadingMode
{
    Manual,     // nothing automatic
    AutoUpdate, // keep the heading and distance current
    FlyMe,      // and fly the course with the simulator's autopilot
    LandMe      // and hand over to the simulator's landing near the destination
};
