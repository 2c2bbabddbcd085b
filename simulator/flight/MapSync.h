// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving values between the variable map and the flight model: the controls it
// reads, the state it keeps current, and the words clients write into it.

#include "FlightControls.h"
#include "VariableMap.h"

class FlightModel;
struct AircraftType;

namespace MapSync {

FlightControls readControls(const VariableMap &map);
// Writes the control words whose values differ between the two.
void writeControlChanges(VariableMap &map, const FlightControls &before,
                         const FlightControls &after);
// The words the model keeps, from its state.
void publish(VariableMap &map, const FlightModel &model);
// Takes the kept words a client wrote (offset, length) into the model.
void takeIn(const VariableMap &map, quint32 offset, quint32 length, FlightModel &model);
// The words that describe a freshly loaded aircraft.
void loadAircraftWords(VariableMap &map, const AircraftType &aircraft);

} // namespace MapSync
