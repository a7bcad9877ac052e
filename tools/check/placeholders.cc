/*
 * Finds placeholders in a command's path that will not receive the argument their number suggests,
 * and typed words that would land unencoded in a web address's query. Both checks walk the path
 * with FindPlaceholder and ask FitsParam whether a number is within the parameter count. The query
 * check also asks the system how the address would open.
 */
#include "placeholders.h"

#include <string_view>
#include <unordered_set>

#include "launch/opener.h"
#include "launch/path.h"
#include "launch/placeholder.h"

namespace tarvelo::check {
namespace {

// The digits of every placeholder run of path, each distinct run once, in
// order of first appearance.
std::vector<std::u16string_view> PlaceholderNumbers(const Text& path) {
  // The views point into path's own characters, so the result must not outlive path.
  std::vector<std::u16string_view> numbers;
  std::unordered_set<std::u16string_view> seen;
  const std::u16string_view p = path.View();
  // Restarts one character after the last match, so the search moves on every time and ends.
  for (auto run = FindPlaceholder(p, 0); run; run = FindPlaceholder(p, run->at + 1)) {
    if (seen.insert(run->digits).second) numbers.push_back(run->digits);
  }
  return numbers;
}

std::string Narrow(std::u16string_view digits) { return ToNarrow(Text(digits)); }

}  // namespace

std::vector<std::string> PlaceholderProblems(const Text& path, int32_t param) {
  const std::vector<std::u16string_view> numbers = PlaceholderNumbers(path);
  std::vector<std::string> problems;
  if (numbers.empty()) return problems;
  const std::string count = ToNarrow(IntToText(param));
  if (param <= 0) {
    problems.push_back("param is " + count + ", so no argument is substituted and \"$$" +
                       Narrow(numbers.front()) + "\" stays in the target as written");
    return problems;
  }
  // With param 3, "$$12" is reported because "$$1" matches its start, leaving the first argument
  // followed by "2"; "$$42" is reported as above param, since neither 4 nor 42 fits.
  for (const std::u16string_view run : numbers) {
    const std::string digits = Narrow(run);
    if (run.size() > 1 && FitsParam(run.substr(0, 1), param)) {
      problems.push_back("\"$$" + digits.substr(0, 1) + "\" also matches the start of \"$$" +
                         digits + "\", which becomes the argument of \"$$" + digits.substr(0, 1) +
                         "\" followed by \"" + digits.substr(1) + "\"");
    } else if (!FitsParam(run, param)) {
      problems.push_back("\"$$" + digits + "\" is above param " + count +
                         " and stays in the target as written");
    }
  }
  return problems;
}

std::optional<std::string> UnencodedQueryWords(System& system, const Text& path, int32_t param) {
  if (param <= 0) return std::nullopt;
  const std::u16string_view p = path.View();
  const size_t query = p.find(u'?');
  if (query == std::u16string_view::npos) return std::nullopt;
  // Starts at the "?", so placeholders before it are not considered; the first one that fits
  // decides the answer.
  for (auto run = FindPlaceholder(p, query); run; run = FindPlaceholder(p, run->at + 1)) {
    // The first digit is enough: if "$$1" fits, it also replaces the start of "$$10".
    if (!FitsParam(run->digits.substr(0, 1), param)) continue;
    // Asked last: it may look the scheme's handler up.
    if (!IsSchemelessWebAddress(system, path)) return std::nullopt;
    const std::string placeholder = "\"$$" + Narrow(run->digits.substr(0, 1)) + "\"";
    // A scheme can be present even here, when the system has no handler for it, and then the
    // message names it.
    if (const std::optional<std::string> scheme = SchemeOf(path)) {
      return placeholder + " stands after \"?\" in an address whose scheme \"" + *scheme +
             ":\" has no handler here, so it opens as \"http:\" and the address; typed words "
             "are not encoded";
    }
    return placeholder +
           " stands after \"?\" in an address without a scheme; typed words are not "
           "encoded: write https:// in front";
  }
  return std::nullopt;
}

bool IsSchemelessWebAddress(System& system, const Text& path) {
  return !path.Empty() && !WrittenAsLocalPath(path) && !OpensAsUri(system, path);
}

}  // namespace tarvelo::check
