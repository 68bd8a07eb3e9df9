// Script descriptors on Windows: a file never makes a read wait, and a pipe is only peeked at.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "session/descriptor_wait.h"

namespace session {

bool stoppedBeforeReadable(int, int stopDescriptor) {
  // Windows cannot wait on a file and a pipe together; the stop is seen once it has come.
  DWORD waiting = 0;
  const auto pipe = reinterpret_cast<HANDLE>(::_get_osfhandle(stopDescriptor));
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
}

bool makeWakePipe(int (&ends)[2]) {
  return ::_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) == 0;
}

void readStandardInputAsBytes() {
  ::_setmode(0, _O_BINARY);
}

}  // namespace session
