// SPDX-License-Identifier: GPL-3.0-or-later
// The one file of navoria_pch: compiling it builds the precompiled header.
