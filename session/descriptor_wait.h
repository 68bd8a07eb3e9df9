// The platform's part of reading scripts: waiting on a descriptor, the wake pipe, binary input.
#pragma once

namespace session {

// Waits until `descriptor` has bytes or `stopDescriptor` turns readable; whether the latter did.
bool stoppedBeforeReadable(int descriptor, int stopDescriptor);

// Makes a pipe whose ends are not inherited by a child; false with errno set if it cannot.
bool makeWakePipe(int (&ends)[2]);

// Makes standard input give its bytes as they are, carriage returns too.
void readStandardInputAsBytes();

}  // namespace session
