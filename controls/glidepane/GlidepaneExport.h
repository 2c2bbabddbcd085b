// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Symbol visibility of the glidepane library, which also carries the support
// classes (twips, property bag, host mode, messages, about dialog) both controls share.

#include <QtGlobal>

#if defined(GLIDEPANE_LIBRARY)
#define GLIDEPANE_EXPORT Q_DECL_EXPORT
#else
#define GLIDEPANE_EXPORT Q_DECL_IMPORT
#endif
