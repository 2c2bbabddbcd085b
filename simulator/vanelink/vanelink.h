// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comms library's seven routines, and fsproblem, the only names it exports.
// Callers usually bind them by name at run time; this header gives their exact C
// signatures.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// 2 when the simulator-side module answers; 0 when it cannot be reached.
int16_t fsworking(void);
// 0 once the link is open (the module answered); 1 when it could not be opened.
int16_t startit(void);
// 0 once the link is closed; closing always succeeds.
int16_t stopit(void);
// 1 when `count` bytes (1 to 4096) at `offset` of the variable map were copied into
// `destination`; 0 when nothing usable was read.
int16_t readxbytes(int32_t count, int32_t offset, void *destination);
// 1 when `count` bytes from `source` were written into the map at `offset`.
int16_t writexbytes(int32_t count, int32_t offset, const void *source);
// 1 when the little-endian 32-bit word at `offset` was stored in `value`.
int16_t readDWORD(int32_t offset, int32_t *value);
// 1 when `*value` was written as a little-endian 32-bit word at `offset`.
int16_t writeDWORD(int32_t offset, const int32_t *value);

// Why the last routine failed, in words for the user (UTF-8), copied into `text`
// (at most size - 1 bytes and a NUL); empty after a routine that succeeded. Returns
// the whole length. Optional for callers: a comms library without it says nothing.
int32_t fsproblem(char *text, int32_t size);

#ifdef __cplusplus
}
#endif
