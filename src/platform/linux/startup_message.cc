#include "platform/linux/startup_message.h"

#include <algorithm>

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

std::vector<StartupPiece> StartupMessagePieces(std::string_view message) {
  const size_t total = message.size() + 1;  // the final NUL travels too
  std::vector<StartupPiece> pieces((total + 19) / 20, StartupPiece{});
  for (size_t i = 0; i < message.size(); ++i) pieces[i / 20][i % 20] = message[i];
  return pieces;
}

}  // namespace tarvelo
