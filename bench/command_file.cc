/*
 * Builds command files in memory by appending one record after another to a string, up to a record
 * count or a size; the text depends only on the arguments.
 */
#include "command_file.h"

#include <string_view>

namespace tarvelo::bench {
namespace {

void AppendRecord(std::string& out, int32_t i, bool complete, std::string_view name) {
  const std::string number = std::to_string(i);
  out += "[NEW]\n";
  if (complete) {
    out += "name=";
    out += name.empty() ? "cmd" + number : std::string(name);
    out += "\npath=https://example.org/search?page=";
    out += number;
    out += "&q=$$1\nparam=1\n";
  } else {
    out += "/* no path yet\nname=draft";
    out += number;
    out += "\nparam=2\n";
  }
}

}  // namespace

std::string MakeCommandFile(const CommandFileShape& shape) {
  std::string out = "/* generated for the benchmarks\ntitle=Tarvelo\n";
  for (int32_t i = 0; i < shape.records; ++i) {
    const bool last = i + 1 == shape.records;
    // With half_incomplete the odd records are drafts, but a named last one stays complete: of
    // four records, 0, 2 and 3.
    const bool complete =
        !shape.half_incomplete || i % 2 == 0 || (last && !shape.last_name.empty());
    AppendRecord(out, i, complete, last ? std::string_view(shape.last_name) : "");
  }
  return out;
}

std::string MakeCommandFileOfSize(int64_t bytes) {
  std::string out = "/* generated for the benchmarks\n";
  // The size is tested before each record, so the last one is whole and the result may run past
  // bytes.
  for (int32_t i = 0; static_cast<int64_t>(out.size()) < bytes; ++i) {
    AppendRecord(out, i, i % 2 == 0, "");
  }
  return out;
}

}  // namespace tarvelo::bench
