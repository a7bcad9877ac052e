#include "check.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "encoding/utf8.h"
#include "names.h"
#include "placeholders.h"
#include "quote.h"
#include "record_lines.h"
#include "variables.h"

namespace tarvelo::check {
namespace {

using Kind = LineRead::Kind;
using Reason = LineRead::Reason;

std::string PrunedReason(const ac& r) {
  if (r.name.Empty() && r.path.Empty()) return "record has no name and no path and is dropped";
  return r.name.Empty() ? "record has no name and is dropped" : "record has no path and is dropped";
}

// What the reader's reason means to the writer of the file; none for a line
// used as written.
std::optional<std::string> Explained(const LineRead& line) {
  switch (line.reason) {
    case Reason::kNone:
      return std::nullopt;
    case Reason::kValueCutByComment:
      return "value cut at \"/*\", which begins a comment; " + ToNarrow(line.key) + " is " +
             Quoted(line.value);
    case Reason::kMarkerWithText:
      return "text after the record marker; line passed over and no record opened";
    case Reason::kNoEquals:
      return "line has no \"=\" and is passed over";
    case Reason::kNoKey:
      return "line has no key before \"=\" and is passed over";
    case Reason::kSpaceBeforeEquals:
      return "key " + Quoted(line.key) + " has white space before \"=\"; line passed over";
    case Reason::kKeyInOtherCase:
      return "key " + Quoted(line.key) + " is not " + Quoted(Lower(line.key)) +
             " (keys are lower case); line passed over";
    case Reason::kBeforeFirstMarker:
      return Quoted(line.key) +
             " line before the first [NEW] marker belongs to no record; passed over";
    case Reason::kUnknownKey:
      return "unknown key " + Quoted(line.key) + "; line passed over";
  }
  return std::nullopt;
}

// What typing the name of record i, which a longer name completes, gives.
std::string CompletedOver(const Catalogue& catalogue, const std::vector<NameFate>& fates,
                          const RecordLineMap& lines_of, size_t i) {
  const ac& r = catalogue[i];
  const size_t to = *fates[i].completed_to;
  const Text& longer = catalogue[to].name;
  const size_t runs = fates[to].answered_by;
  std::string what = "typing " + Quoted(r.name) + " completes it to " + Quoted(longer) +
                     " at line " + std::to_string(lines_of[to].name) + ", ";
  if (runs == to) {
    what += "which Enter then runs";
  } else if (runs == i) {
    what += "so Enter gives this command the words " +
            Quoted(Slice(longer, r.name.Length() + 1, longer.Length()));
  } else {
    what += "so Enter runs " + Quoted(catalogue[runs].name) + " at line " +
            std::to_string(lines_of[runs].name);
  }
  return what + "; press Delete before Enter to run " + Quoted(r.name) + " alone";
}

// The line (1 for the first) that holds the first of the file's line ends
// that are CR alone, when there are more of them than real line ends (LF,
// or the zero byte, which also ends a line): a file saved with CR line
// ends, as old Mac editors did. None otherwise.
std::optional<int32_t> CrLineEnds(std::string_view bytes) {
  size_t lone = 0, ends = 0;
  std::optional<int32_t> first;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || bytes[i] == '\0') {
      ++ends;
    } else if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
      if (lone++ == 0) first = static_cast<int32_t>(ends + 1);
    }
  }
  return lone > ends ? first : std::nullopt;
}

// What the launcher makes of a line that CR line ends run through.
std::string CrLineEndsMessage(const LineRead& line) {
  std::string what =
      "lines end in CR alone, which the launcher does not take for a line end: it drops the CRs "
      "and reads what they separate as this one line";
  switch (line.kind) {
    case Kind::kTitle:
      return what + ", a title line: the window's title is all of it";
    case Kind::kName:
    case Kind::kPath:
    case Kind::kParam:
      return what + ", whose " + ToNarrow(line.key) + " is all of it";
    case Kind::kBlank:
      return what + ", a comment";
    default:
      return what;
  }
}

// The lines of bytes as the reader numbers them (a line feed or a zero byte
// ends one) that are not valid UTF-8.
std::vector<Finding> LinesNotUtf8(std::string_view bytes, const std::string& message) {
  std::vector<Finding> found;
  int32_t number = 0;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end =
        std::min(bytes.find_first_of(std::string_view("\n\0", 2), start), bytes.size());
    ++number;
    if (!IsUtf8(bytes.substr(start, end - start))) found.push_back({number, message});
    start = end + 1;
  }
  return found;
}

}  // namespace

CheckResult CheckCommandFile(System& system, std::string_view bytes, std::string_view as_saved) {
  CheckResult result;

  Catalogue catalogue;
  RecordLineMap lines_of;
  // After the others of their line. A file decoded from a code page is UTF-8
  // now: its lines are judged as saved.
  std::vector<Finding> not_utf8;
  if (!as_saved.empty()) {
    not_utf8 = LinesNotUtf8(as_saved,
                            "line holds bytes that are not valid UTF-8, so the launcher reads the "
                            "whole file in the system's code page (was the file saved in another "
                            "encoding?)");
  }
  const std::optional<int32_t> cr_line = CrLineEnds(bytes);
  ReadCommands(bytes, catalogue, nullptr, [&](const LineRead& line) {
    if (cr_line && line.number == *cr_line) {
      result.findings.push_back({line.number, CrLineEndsMessage(line)});
    }
    if (line.kind == Kind::kIgnored) ++result.lines_passed_over;
    if (auto message = Explained(line))
      result.findings.push_back({line.number, std::move(*message)});
    const std::u16string_view raw = line.raw.View();
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char16_t c) { return c < 0x80; });
    if (as_saved.empty() && !ascii && !IsUtf8(ToNarrow(line.raw))) {
      not_utf8.push_back({line.number,
                          "line holds bytes that are not valid UTF-8 (was the file saved in "
                          "another encoding?)"});
    }
    lines_of.Note(line);
  });

  for (size_t i = 0; i < catalogue.size(); ++i) {
    const ac& r = catalogue[i];
    if (!HasNameAndPath(r)) {
      ++result.records_pruned;
      result.findings.push_back({lines_of[i].marker, PrunedReason(r)});
    }
  }
  std::vector<size_t> kept;
  catalogue.Prune(&kept);
  lines_of.Prune(kept);
  result.records_loaded = static_cast<int32_t>(catalogue.size());

  const std::vector<NameFate> fates = NameFates(catalogue);
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const ac& r = catalogue[i];
    const RecordLines at = lines_of[i];
    // The record that the name alone invokes answers every text that invokes this one.
    const size_t answered_by = fates[i].answered_by;
    if (answered_by != i) {
      const ac& first = catalogue[answered_by];
      const std::string earlier = std::to_string(lines_of[answered_by].name);
      result.findings.push_back(
          {at.name, r.name == first.name
                        ? "name " + Quoted(r.name) + " is also the name at line " + earlier +
                              ", which answers first; this command never runs"
                        : "name " + Quoted(r.name) + " begins with " + Quoted(first.name) +
                              " and a space; " + Quoted(first.name) + " at line " + earlier +
                              " answers first, so this command never runs"});
    } else if (fates[i].completed_to) {
      result.findings.push_back({at.name, CompletedOver(catalogue, fates, lines_of, i)});
    }
    if (r.name[0] <= ' ') {
      result.findings.push_back({at.name, "name " + Quoted(r.name) +
                                              " begins with white space; only a text typed with "
                                              "it in front invokes this command"});
    }
    for (std::string& problem : PlaceholderProblems(r.path, r.param)) {
      result.findings.push_back({at.path, std::move(problem)});
    }
    if (auto warning = UnencodedQueryWords(system, r.path, r.param)) {
      result.findings.push_back({at.path, std::move(*warning)});
    }
    for (std::string& unset : UnsetVariables(system, r.path)) {
      result.findings.push_back({at.path, std::move(unset)});
    }
  }

  result.findings.insert(result.findings.end(), std::make_move_iterator(not_utf8.begin()),
                         std::make_move_iterator(not_utf8.end()));
  // By line, those of one line in the order found: the keys are sorted (by
  // a merge, the findings being in line order but for runs), and each
  // message moved once.
  std::vector<std::pair<int32_t, size_t>> order(result.findings.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = {result.findings[i].line, i};
  std::stable_sort(order.begin(), order.end());
  std::vector<Finding> sorted;
  sorted.reserve(order.size());
  for (const auto& [line, i] : order) sorted.push_back(std::move(result.findings[i]));
  result.findings = std::move(sorted);
  return result;
}

}  // namespace tarvelo::check
