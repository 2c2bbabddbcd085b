// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Symbol export for the simbridge shared library: exported while building it,
// imported by every program and test that links it.

#include <QtGlobal>

#if defined(SIMBRIDGE_LIBRARY)
#define SIMBRIDGE_EXPORT Q_DECL_EXPORT
#else
#define SIMBRIDGE_EXPORT Q_DECL_IMPORT
#endif
