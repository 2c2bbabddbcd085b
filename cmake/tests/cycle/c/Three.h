// SPDX-License-Identifier: GPL-3.0-or-later
// Above the cycle: it leads into it but is not on it.
#pragma once
#include "a/One.h"
