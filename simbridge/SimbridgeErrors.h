// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error codes the link control raises, and the fault that carries one from
// the comms binding up to the control member that reports it.

#include <QString>

namespace simbridge {

enum ErrorCode : int
{
    NoError = 0,
    InvalidArgument = 5,
    Overflow = 6,
    LibraryNotFound = 48,
    SetNotAtDesignTime = 382,
    RoutineNotFound = 453,
    NotAtRunTime = 393,
    NotAtDesignTime = 394,
    // Our own code: a simulator access got no success within its time limit.
    SimulatorNotAnswering = 1000,
};

// Thrown inside the library only; every public member of the control catches it.
struct LinkFault
{
    int code = NoError;
    QString text;
};

} // namespace simbridge

namespace simbridge {

[[noreturn]] inline void throwOverflow()
{
    throw LinkFault{Overflow, QStringLiteral("Overflow")};
}

} // namespace simbridge
