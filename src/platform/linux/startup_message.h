// The startup-notification messages that tell the desktop which launch the
// user asked for, so that the window it opens may take the focus. Pure text:
// no X, no system call.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// The id of launch number n of process pid on host, made by the user's
// action at X server time time: "tarvelo-<pid>-<host>-<n>_TIME<time>".
std::string StartupId(long pid, std::string_view host, unsigned n, unsigned long time);

// The "new:" message for the launch id of program bin on X screen screen,
// shown as name. Every value is quoted, '"' and '\' escaped, NULs left out;
// the name is made valid UTF-8 (the desktop discards a message that is not)
// and cut to kMaxNameBytes at a character's start.
std::string NewStartupMessage(std::string_view id, std::string_view name, int screen,
                              std::string_view bin);
constexpr size_t kMaxNameBytes = 200;

// The "remove:" message that ends launch id: the desktop stops showing it.
std::string RemoveStartupMessage(std::string_view id);

// What a message is about: its type (before the ':') and its ID.
struct StartupMessageId {
  std::string type;
  std::string id;  // empty when the message has none
};

// Reads message as desktops read them: pairs KEY=VALUE apart by spaces, a
// value quoted with '"' or not, '\' taking the next byte as it is. None for a
// message that they discard as corrupt: no ':', a pair without '=', a quote
// or an escape left open.
std::optional<StartupMessageId> ReadStartupMessage(std::string_view message);

// The message with its final NUL cut into the 20 bytes that each client
// message carries, in order; the last piece is padded with NULs.
using StartupPiece = std::array<char, 20>;
std::vector<StartupPiece> StartupMessagePieces(std::string_view message);

}  // namespace tarvelo
