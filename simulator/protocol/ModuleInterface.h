// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry points a simulator module exports, and what the simulator hands it.
// The simulator loads every file in its Modules folder, looks up
// fsmodule_version and takes the file as a module only when that answers
// FsModuleInterfaceVersion; any other file is reported and ignored.

#ifdef __cplusplus
extern "C" {
#endif

enum { FsModuleInterfaceVersion = 1, FsVariableMapSize = 65536 };

struct FsModuleHost
{
    // The variable map, FsVariableMapSize bytes, little-endian words.
    unsigned char *map;
    // The local socket the module serves the map on.
    const char *endpoint;
    void *context;
    // Called on the simulator's thread after a client wrote into the map, so the
    // simulator takes the written values into its model.
    void (*written)(void *context, unsigned int offset, unsigned int length);
};

typedef int (*FsModuleVersionFunction)(void);
typedef int (*FsModuleStartFunction)(const struct FsModuleHost *host);
typedef void (*FsModuleStopFunction)(void);

// Exported by the module:
//   int fsmodule_version(void);
//   int fsmodule_start(const struct FsModuleHost *host);  0 on success; the module
//       serves on the host's event loop (Qt), so reads, writes and the written
//       callback all run on the simulator's thread
//   void fsmodule_stop(void);

#ifdef __cplusplus
}
#endif
