// The command file reader: "command.ini" bytes into catalogue records.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "catalogue/record.h"
#include "text/text.h"

namespace tarvelo {

// What the reader made of one line, for tools that explain a command file.
struct LineRead {
  enum class Kind { kBlank, kMarker, kName, kPath, kParam, kTitle, kIgnored };
  int32_t number = 0;  // 1 for the first line
  Text raw;            // as read, carriage returns dropped
  bool comment_cut = false;
  Text content;  // after the comment is cut and the line trimmed
  Kind kind = Kind::kBlank;
  Text key;    // key lines: everything before the first "="
  Text value;  // key lines: everything after it
  // The current record after the line, if any. Records keep their addresses
  // while the file is read; pruning may move them.
  ac* record = nullptr;
};
using LineObserver = std::function<void(const LineRead&)>;

// Reads command file bytes into `into`, a UTF-8 byte-order mark at their
// start skipped (ReadFile has already decoded a UTF-16 file): "[NEW]" lines open records, "name",
// "path" and "param" lines fill the newest one, "title" values go to
// set_title. Key lines before the first marker change nothing. Does not prune.
void ReadCommands(std::string_view bytes, Catalogue& into, const SetTitle& set_title,
                  const LineObserver& observe = nullptr);

}  // namespace tarvelo
