// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven routines of the comms library as the link control calls them, behind
// an interface so that tests can put an in-memory simulator in the library's place.

#include "simbridge_global.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Every routine answers std::nullopt when it cannot be called at all (the library
// is missing or lacks that routine); unavailableCode() then says which.
class SIMBRIDGE_EXPORT CommsLibrary
{
public:
    virtual ~CommsLibrary() = default;

    virtual std::optional<qint16> fsworking() = 0;
    virtual std::optional<qint16> startit() = 0;
    virtual std::optional<qint16> stopit() = 0;
    virtual std::optional<qint16> readxbytes(qint32 count, qint32 offset, void *destination) = 0;
    virtual std::optional<qint16> writexbytes(qint32 count, qint32 offset, void *source) = 0;
    virtual std::optional<qint16> readDWORD(qint32 offset, qint32 *value) = 0;
    virtual std::optional<qint16> writeDWORD(qint32 offset, qint32 *value) = 0;

    // The error code for the last routine that answered std::nullopt: 48 when the
    // library itself could not be loaded, 453 when it lacks the routine.
    virtual int unavailableCode() const = 0;
    virtual QString unavailableText() const = 0;

    // Why the last routine failed, when the library can say; empty otherwise.
    virtual QString problem() { return {}; }
};
