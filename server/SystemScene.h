#pragma once

#include "protocol/SystemRecords.h"

class OpticElement;

// Between a client's system and the engine's scene.

/// Builds the system's floor, walls, radios and test points in a network element. In two dimensions radios and sample
/// points are lowered to z = 0, in the record too. Each sample point gets the id of its test point, counted from the
/// element's own, so that a result does not depend on what the process has calculated before.
void BuildScene(e_System_& system, OpticElement& network);

/// Gives each sample point the strongest ray of its test point, or the system's failPowerValue.
void ReadReceivedPowers(e_System_& system, int networkId);
