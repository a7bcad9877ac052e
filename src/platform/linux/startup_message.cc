/*
 * Builds the text of startup messages, reads such text back and cuts it into fixed pieces for
 * sending. Both builders pass their values through one quoting step that the reader undoes, so an
 * id without NULs comes back as it went in. No state is kept between calls.
 */
#include "platform/linux/startup_message.h"

#include <algorithm>
#include <utility>

#include "encoding/utf8.h"
#include "platform/linux/widget_utf8.h"

namespace tarvelo {
namespace {

std::string Quoted(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    if (c == '\0') continue;  // would end the message early
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string ShownName(std::string_view name) {
  std::string valid = ToWidgetUtf8(name).text;
  // The cut comes after the repair because a bad byte grows into a three-byte replacement, and
  // before the quoting, so added backslashes do not count towards the limit.
  valid.resize(CharacterStart(valid, kMaxNameBytes));
  return valid;
}

}  // namespace

std::string StartupId(long pid, std::string_view host, unsigned n, unsigned long time) {
  return "tarvelo-" + std::to_string(pid) + "-" + std::string(host) + "-" + std::to_string(n) +
         "_TIME" + std::to_string(time);
}

std::string NewStartupMessage(std::string_view id, std::string_view name, int screen,
                              std::string_view bin) {
  return "new: ID=" + Quoted(id) + " NAME=" + Quoted(ShownName(name)) +
         " SCREEN=" + std::to_string(screen) + " BIN=" + Quoted(bin);
}

std::string RemoveStartupMessage(std::string_view id) { return "remove: ID=" + Quoted(id); }

std::optional<StartupMessageId> ReadStartupMessage(std::string_view message) {
  const size_t colon = message.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  StartupMessageId read{std::string(message.substr(0, colon)), std::string()};
  size_t i = colon + 1;
  // One pair is read per round. Success is returned only at the end of the message, so a corrupt
  // pair after the ID still discards the whole.
  for (;;) {
    while (i < message.size() && message[i] == ' ') ++i;
    if (i == message.size()) return read;
    const size_t equals = message.find('=', i);
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = message.substr(i, equals - i);
    std::string value;
    bool quoted = false;
    // Quotes may open and close within a value, and a space ends it only outside them: a"b c"d
    // gives ab cd.
    for (i = equals + 1; i < message.size() && (quoted || message[i] != ' '); ++i) {
      if (message[i] == '"') {
        quoted = !quoted;
      } else if (message[i] == '\\') {
        if (++i == message.size()) return std::nullopt;
        value += message[i];
      } else {
        value += message[i];
      }
    }
    if (quoted) return std::nullopt;
    // Other keys are parsed only to check their form; a later ID replaces an earlier one.
    if (key == "ID") read.id = std::move(value);
  }
}

std::vector<StartupPiece> StartupMessagePieces(std::string_view message) {
  const size_t total = message.size() + 1;  // the final NUL travels too
  // Rounded up: 19 bytes and the NUL fill one piece, while 20 bytes need a second that holds only
  // NULs. The pieces start zeroed, so the loop need not write the NUL or the padding.
  std::vector<StartupPiece> pieces((total + 19) / 20, StartupPiece{});
  for (size_t i = 0; i < message.size(); ++i) pieces[i / 20][i % 20] = message[i];
  return pieces;
}

}  // namespace tarvelo
