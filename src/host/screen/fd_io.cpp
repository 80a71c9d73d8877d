#include "host/screen/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace votri::fdio {

long ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const auto n = read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace votri::fdio
