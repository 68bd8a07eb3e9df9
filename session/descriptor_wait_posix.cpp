// Waits on script descriptors with poll; a pipe's ends closed on exec.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "session/descriptor_wait.h"

namespace session {

bool stoppedBeforeReadable(int descriptor, int stopDescriptor) {
  std::array<pollfd, 2> watched{pollfd{descriptor, POLLIN, 0}, pollfd{stopDescriptor, POLLIN, 0}};
  while (::poll(watched.data(), watched.size(), -1) < 0) {
    if (errno != EINTR) return false;
  }
  return (watched[1].revents & POLLIN) != 0;
}

bool makeWakePipe(int (&ends)[2]) {
  return ::pipe2(ends, O_CLOEXEC) == 0;
}

void readStandardInputAsBytes() {}

}  // namespace session
