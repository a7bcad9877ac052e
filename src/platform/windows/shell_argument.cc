// What ShellExecuteW is handed for each form of target.
#include <string>

#include "platform/platform.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide.h"

namespace tarvelo {

// A local entry goes as its plain path in Windows' spelling: the shell would
// decode a "%XX" of a file URL (opening "x y.txt" for "x%20y.txt"), and it
// finds no file by a path or a file URL that keeps an anchor, so the anchor
// stays behind; one of MAX_PATH characters or more goes by its short (8.3)
// name, the only form of a long path that the shell takes. Any other target
// has each '"', and each "\" at its end,
// percent-encoded: the shell puts the target into a handler's command line
// as it is, where a registered "%1" quotes it, so that a '"' would end the
// argument there and a "\" before the closing quote would keep it open.
std::string OpenerArgument(const OpenRequest& request) {
  std::string out;
  if (request.form == TargetForm::kLocalPath) {
    for (const char c : request.location) out += c == '/' ? '\\' : c;
    const std::wstring path = Wide(out);
    return IsLongPath(path) ? Utf8(ShortFormIfLong(path)) : out;
  }
  const std::string& target = request.location;
  size_t end = target.size();
  while (end > 0 && target[end - 1] == '\\') --end;
  for (size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '"') {
      out += "%22";
    } else if (i >= end) {
      out += "%5C";
    } else {
      out += target[i];
    }
  }
  return out;
}

}  // namespace tarvelo
