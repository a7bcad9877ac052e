#include "placeholders.h"

#include <algorithm>
#include <string_view>

#include "launch/opener.h"
#include "launch/path.h"
#include "launch/placeholder.h"

namespace tarvelo::check {
namespace {

// The digits of every placeholder run of path, each distinct run once, in
// order of first appearance.
std::vector<std::string> PlaceholderNumbers(const Text& path) {
  std::vector<std::string> numbers;
  const std::u16string_view p = path.View();
  for (auto run = FindPlaceholder(p, 0); run; run = FindPlaceholder(p, run->at + 1)) {
    std::string digits = ToNarrow(Text(run->digits));
    if (std::find(numbers.begin(), numbers.end(), digits) == numbers.end()) {
      numbers.push_back(std::move(digits));
    }
  }
  return numbers;
}

// Whether the decimal digits (no leading zero) stand for a number above n >= 1.
bool Above(const std::string& digits, int32_t n) {
  const std::string limit = ToNarrow(IntToText(n));
  if (digits.size() != limit.size()) return digits.size() > limit.size();
  return digits > limit;
}

}  // namespace

std::vector<std::string> PlaceholderProblems(const Text& path, int32_t param) {
  const std::vector<std::string> numbers = PlaceholderNumbers(path);
  std::vector<std::string> problems;
  if (numbers.empty()) return problems;
  const std::string count = ToNarrow(IntToText(param));
  if (param <= 0) {
    problems.push_back("param is " + count + ", so no argument is substituted and \"$$" +
                       numbers.front() + "\" stays in the target as written");
    return problems;
  }
  for (const std::string& digits : numbers) {
    const int first = digits[0] - '0';
    if (digits.size() > 1 && first <= param) {
      problems.push_back("\"$$" + digits.substr(0, 1) + "\" also matches the start of \"$$" +
                         digits + "\", which becomes the argument of \"$$" + digits.substr(0, 1) +
                         "\" followed by \"" + digits.substr(1) + "\"");
    } else if (Above(digits, param)) {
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
  for (auto run = FindPlaceholder(p, query); run; run = FindPlaceholder(p, run->at + 1)) {
    // A run receives a word when its first digit is a placeholder up to param.
    if (run->digits[0] - u'0' > param) continue;
    // Asked last: it may look the scheme's handler up.
    if (!IsSchemelessWebAddress(system, path)) return std::nullopt;
    const std::string placeholder = "\"$$" + ToNarrow(Text(run->digits.substr(0, 1))) + "\"";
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
