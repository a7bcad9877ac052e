// Asking sway over the socket that SWAYSOCK names, with real sockets in a
// temporary folder: the message arrives whole, nothing waits for sway, the
// programs the launcher starts do not inherit the socket, and without a sway
// to ask nothing is sent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

#include "platform/linux/sway_ipc.h"
#include "process/temp_folder.h"

namespace tarvelo {
namespace {

// A socket listening at path that accepts nothing and answers nothing, as a
// sway busy elsewhere; or, closed at once, what a sway that ended leaves.
int Listen(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(listen(fd, 1), 0);
  return fd;
}

class SwaySocketTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("SWAYSOCK"); }
  testing::TempFolder folder_;
};

TEST_F(SwaySocketTest, SendsTheMoveAndWaitsForNothing) {
  const std::string path = (folder_.path() / "sway-ipc.sock").string();
  const int server = Listen(path);
  setenv("SWAYSOCK", path.c_str(), 1);

  const int asked = AskSway(SwayMoveCommand(0x400002, "tarvelo", 20, 548));
  ASSERT_GE(asked, 0);
  EXPECT_TRUE(fcntl(asked, F_GETFD) & FD_CLOEXEC) << "a started program would hold sway's socket";

  const int client = accept(server, nullptr, nullptr);
  ASSERT_GE(client, 0);
  const std::string sent =
      SwayMessage(kSwayRunCommand, SwayMoveCommand(0x400002, "tarvelo", 20, 548));
  std::string got(sent.size() + 1, '\0');
  // All of it and nothing more, read to the end of the launcher's side.
  close(asked);
  got.resize(recv(client, got.data(), got.size(), MSG_WAITALL));
  EXPECT_EQ(got, sent);
  close(client);
  close(server);
}

TEST_F(SwaySocketTest, NothingToAsk) {
  const std::string long_path = (folder_.path() / std::string(120, 'a')).string();
  folder_.Write("file", "not a socket");
  const std::string ended = (folder_.path() / "ended.sock").string();
  close(Listen(ended));
  static const struct {
    const char* what;
    const char* swaysock;  // null: not set
  } cases[] = {
      {"unset", nullptr},
      {"empty", ""},
      {"nothing there", "missing.sock"},
      {"a file", "file"},
      {"a socket whose sway has ended", "ended.sock"},
      {"longer than a socket's path can be", long_path.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.swaysock == nullptr) {
      unsetenv("SWAYSOCK");
    } else {
      const std::string value = *c.swaysock == '\0' || *c.swaysock == '/'
                                    ? c.swaysock
                                    : (folder_.path() / c.swaysock).string();
      setenv("SWAYSOCK", value.c_str(), 1);
    }
    const int fd = AskSway(SwayMoveCommand(0x400002, "tarvelo", 10, 658));
    EXPECT_EQ(fd, -1);
    if (fd >= 0) close(fd);
  }
}

}  // namespace
}  // namespace tarvelo
