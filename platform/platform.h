// Connects the platform operations to the machine they run on.
#pragma once

namespace machine {
class Machine;
}

// Makes `machine` the one the operations use, with fresh text, random, file and screen state.
void attachMachine(machine::Machine& machine);
// Detaches the machine and closes every open file.
void detachMachine();
// The machine the operations use; the call marks that the program did something (see readKeyNow).
machine::Machine& theMachine();
