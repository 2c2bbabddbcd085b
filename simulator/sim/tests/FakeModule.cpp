// SPDX-License-Identifier: GPL-3.0-or-later
// A module for the loader's tests: answers FAKE_MODULE_VERSION, and on start
// marks the map it was given and counts its starts and stops.

#include "ModuleInterface.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The tests look for this mark at this offset of the map.
constexpr unsigned MarkOffset = 0xF000;
constexpr unsigned char Mark = 0xA5;
int starts = 0;
int stops = 0;
} // namespace

FAKE_EXPORT int fsmodule_version(void)
{
    return FAKE_MODULE_VERSION;
}

FAKE_EXPORT int fsmodule_start(const FsModuleHost *host)
{
    ++starts;
    host->map[MarkOffset] = Mark;
    return 0;
}

FAKE_EXPORT void fsmodule_stop(void)
{
    ++stops;
}

FAKE_EXPORT int fakemodule_starts(void)
{
    return starts;
}

FAKE_EXPORT int fakemodule_stops(void)
{
    return stops;
}
