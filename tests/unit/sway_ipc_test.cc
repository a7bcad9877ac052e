/*
 * Compares the messages for sway's IPC socket byte for byte, and the text of the command that
 * moves a window. Both are plain functions from values to strings, so no running sway is needed.
 */
#include "platform/linux/sway_ipc.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace tarvelo {
namespace {

using namespace std::string_literals;

TEST(SwayMessageTest, Framing) {
  // The length and type go out in the machine's own byte order, so the literals hold only on a
  // little-endian one.
  if (std::endian::native != std::endian::little) {
    GTEST_SKIP() << "the expected lengths and types below are little-endian";
  }
  const std::string long_payload(300, 'x');
  // After the six bytes "i3-ipc" come a 32-bit length and a 32-bit type, then the payload. The
  // length counts the payload alone: 300 is 0x12c, stored as 2c 01 00 00. The s suffix keeps the
  // zero bytes, at which a plain literal would end.
  static const struct {
    const char* name;
    uint32_t type;
    std::string payload;
    std::string bytes;
  } cases[] = {
      // sway-ipc(7)'s own example.
      {"exit", kSwayRunCommand, "exit", "i3-ipc\x04\0\0\0\0\0\0\0exit"s},
      {"no payload", 4, "", "i3-ipc\0\0\0\0\x04\0\0\0"s},
      {"a length past one byte", kSwayRunCommand, long_payload,
       "i3-ipc\x2c\x01\0\0\0\0\0\0"s + long_payload},
      {"a type past one byte", 0x80000003, "{}", "i3-ipc\x02\0\0\0\x03\0\0\x80{}"s},
      {"a zero byte counts", kSwayRunCommand, "a\0b"s, "i3-ipc\x03\0\0\0\0\0\0\0a\0b"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SwayMessage(c.type, c.payload), c.bytes);
  }
}

TEST(SwayMoveCommandTest, Text) {
  // The window id is written in decimal, 0x400002 as 4194306, and 0xffffffff must not turn into
  // -1. The ^ and $ make the pattern match the whole instance name.
  static const struct {
    unsigned long xid;
    int x, y;
    const char* command;
  } cases[] = {
      {0x400002, 10, 658,
       R"([id=4194306 instance="^tarvelo$"] move absolute position 10 px 658 px)"},
      // 192 dpi on a 768-pixel monitor, as the caller scales it.
      {0x400002, 20, 548,
       R"([id=4194306 instance="^tarvelo$"] move absolute position 20 px 548 px)"},
      // Decimal, whole: ids of the high client numbers, a second monitor's place.
      {0xffffffff, 1376, 0,
       R"([id=4294967295 instance="^tarvelo$"] move absolute position 1376 px 0 px)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(SwayMoveCommand(c.xid, "tarvelo", c.x, c.y), c.command);
  }
}

}  // namespace
}  // namespace tarvelo
