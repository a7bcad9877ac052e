// The command file reader: "command.ini" bytes into catalogue records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "catalogue/record.h"
#include "text/text.h"

namespace tarvelo {

// What the reader made of one line, and why, for tools that explain a
// command file.
struct LineRead {
  enum class Kind { kBlank, kMarker, kName, kPath, kParam, kTitle, kIgnored };
  // Why: kNone for a line used as written, or blank. A line of kind kIgnored
  // always has one of the reasons from kMarkerWithText on, the first that
  // holds in that order.
  enum class Reason {
    kNone,
    kValueCutByComment,  // a key line used, its value cut at "/*"
    kMarkerWithText,     // begins like a marker but has more text after it
    kNoEquals,           // no "=" in the line
    kNoKey,              // nothing before the "="
    kSpaceBeforeEquals,  // a key, in some letter case, followed by white space
    kKeyInOtherCase,     // a key written in another letter case
    kBeforeFirstMarker,  // "name", "path" or "param" with no record to fill
    kUnknownKey,         // any other key
  };
  int32_t number = 0;  // 1 for the first line
  Text raw;            // as read, carriage returns dropped
  bool comment_cut = false;
  Text content;  // after the comment is cut and the line trimmed
  Kind kind = Kind::kBlank;
  Reason reason = Reason::kNone;
  Text key;    // key lines: everything before the first "="
  Text value;  // key lines: everything after it
  // The catalogue index of the current record after the line: the one that
  // the latest marker created, counted before pruning. None before the first.
  std::optional<size_t> record;
};
using LineObserver = std::function<void(const LineRead&)>;

// Reads command file bytes into `into`, a UTF-8 byte-order mark at their
// start skipped (ReadFile has already decoded a UTF-16 file): "[NEW]" lines open records, "name",
// "path" and "param" lines fill the newest one, "title" values go to
// set_title. Key lines before the first marker change nothing. Does not prune.
void ReadCommands(std::string_view bytes, Catalogue& into, const SetTitle& set_title,
                  const LineObserver& observe = nullptr);

}  // namespace tarvelo
