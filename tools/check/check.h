// What the launcher silently makes of a command file, as findings by line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/reader.h"
#include "platform/platform.h"

namespace tarvelo::check {

struct Finding {
  int32_t line = 0;  // 1 for the first line
  std::string message;
};

struct CheckResult {
  std::vector<Finding> findings;  // by line; on one line in the order found
  int32_t records_loaded = 0;     // what the launcher keeps after pruning
  int32_t lines_passed_over = 0;
  int32_t records_pruned = 0;
};

// Reads bytes with the launcher's own reader and reports: lines passed over
// and why, lines that hold bytes which are not UTF-8 (the launcher's narrow
// form) numbered as the reader numbers them, values cut by a comment,
// records that pruning drops, names that an earlier record always answers
// first or that begin with white space, paths whose placeholders do not fit
// param, web addresses without a scheme whose query takes typed words
// unencoded, the variables of paths that are not set, and lines that end in
// CR alone, which the reader joins. Schemes are judged
// by the handlers that system names; variables by its environment.
// When the system decoded the file from its code page (FileEncoding::kCodePage),
// as_saved holds the bytes as saved, whose lines are the ones judged for UTF-8.
CheckResult CheckCommandFile(System& system, std::string_view bytes,
                             std::string_view as_saved = {});

}  // namespace tarvelo::check
