// Connects the platform operations to the machine they run on.
#pragma once

namespace machine {
class Machine;
}

// Makes `machine` the one the operations use, with fresh text, random, file and screen state.
void attachMachine(machine::Machine& machine);
// Detaches the machine and closes every open file.
void detachMachine();
// The machine the operations use.
machine::Machine& theMachine();
// Marks that the program did more than read the keyboard, so that its next empty key read does
// not count towards the minute after which a wait lasts until the next event (see readKeyNow).
// Every operation but the keyboard read calls it.
void noteProgramBusy();
