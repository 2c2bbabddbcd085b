// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The module's view of the simulator's variable map: the bytes, and whom to tell
// after a client has written into them.

#include <cstdint>

struct MapAccess
{
    unsigned char *map = nullptr;
    std::uint32_t size = 0;
    void *context = nullptr;
    void (*written)(void *context, unsigned int offset, unsigned int length) = nullptr;
};
