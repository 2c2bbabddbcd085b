// SPDX-License-Identifier: GPL-3.0-or-later
// A test may include any folder; this one would otherwise close a cycle with c.
#include "c/Three.h"
