#include "platform/linux/sway_ipc.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tarvelo {

std::string SwayMessage(uint32_t type, std::string_view payload) {
  static constexpr std::string_view kMagic = "i3-ipc";
  const auto length = static_cast<uint32_t>(payload.size());
  std::string message(kMagic);
  message.append(reinterpret_cast<const char*>(&length), sizeof length);
  message.append(reinterpret_cast<const char*>(&type), sizeof type);
  message.append(payload);
  return message;
}

namespace {

// The criteria that name the launcher's window alone. An X window's id alone
// may name a window of another X server that this sway also shows: window
// ids repeat from server to server. (Not the process's id: sway knows none
// for a client of another PID namespace.)
std::string Criteria(unsigned long xid, std::string_view instance) {
  return "[id=" + std::to_string(xid) + " instance=\"^" + std::string(instance) + "$\"]";
}

}  // namespace

std::string SwayMoveCommand(unsigned long xid, std::string_view instance, int x, int y) {
  return Criteria(xid, instance) + " move absolute position " + std::to_string(x) + " px " +
         std::to_string(y) + " px";
}

std::string SwayFocusCommand(unsigned long xid, std::string_view instance) {
  return Criteria(xid, instance) + " focus";
}

int AskSway(const std::string& command) {
  const char* path = std::getenv("SWAYSOCK");
  if (path == nullptr || *path == '\0') return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof address.sun_path) return -1;
  std::strcpy(address.sun_path, path);
  // Non-blocking: a busy sway must not hold up the launcher's keys.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const std::string message = SwayMessage(kSwayRunCommand, command);
  // A local stream socket connects at once or not at all, and a fresh one
  // takes a message this short whole. MSG_NOSIGNAL: a sway that went away
  // does not end the launcher.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      send(fd, message.data(), message.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(message.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace tarvelo
