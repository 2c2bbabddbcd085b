// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Symbol visibility of the hintlatch library.

#include <QtGlobal>

#if defined(HINTLATCH_LIBRARY)
#define HINTLATCH_EXPORT Q_DECL_EXPORT
#else
#define HINTLATCH_EXPORT Q_DECL_IMPORT
#endif
