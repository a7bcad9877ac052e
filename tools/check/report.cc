/*
 * Formats the checker's findings and its closing summary as single lines without a line feed,
 * which the caller adds.
 */
#include "report.h"

namespace tarvelo::check {
namespace {

// Only exactly 1 takes the singular: "1 line", but "0 lines".
std::string Count(int32_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string FindingLine(const std::string& file, int32_t line, const std::string& message,
                        bool colour) {
  const std::string where = file + ":" + std::to_string(line) + ":";
  // The second escape resets the style, so the message stays plain.
  return (colour ? "\x1b[1m" + where + "\x1b[0m" : where) + " " + message;
}

std::string SummaryLine(const std::string& file, const CheckResult& result) {
  return file + ": " + Count(result.records_loaded, "record", "records") + " loaded, " +
         Count(result.lines_passed_over, "line", "lines") + " passed over, " +
         Count(result.records_pruned, "record", "records") + " pruned";
}

}  // namespace tarvelo::check
