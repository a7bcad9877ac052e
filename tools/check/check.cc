#include "check.h"

#include <algorithm>
#include <map>
#include <utility>

#include "placeholders.h"
#include "prune_carrying.h"
#include "quote.h"

namespace tarvelo::check {
namespace {

using Kind = LineRead::Kind;

const Text kMarker = u"[NEW]";
const Text kEquals = u"=";
const Text kTitle = u"title";
const Text kKeys[] = {u"name", u"path", u"param", kTitle};

bool IsKey(const Text& t) {
  return std::find(std::begin(kKeys), std::end(kKeys), t) != std::end(kKeys);
}

// The lines that made a record what it is; 0 where the file has none.
struct RecordLines {
  int32_t marker = 0;
  int32_t name = 0;
  int32_t path = 0;
};

std::string PrunedReason(const ac& r) {
  if (r.name.Empty() && r.path.Empty()) return "record has no name and no path and is dropped";
  return r.name.Empty() ? "record has no name and is dropped" : "record has no path and is dropped";
}

}  // namespace

std::optional<std::string> PassedOverReason(const LineRead& line) {
  if (line.kind != Kind::kIgnored) return std::nullopt;
  const Text& content = line.content;
  if (Upper(Slice(content, 0, kMarker.Length())) == kMarker) {
    return "text after the record marker; line passed over and no record opened";
  }
  if (Find(content, kEquals, 0) < 0) return "line has no \"=\" and is passed over";
  const Text& key = line.key;
  if (key.Empty()) return "line has no key before \"=\" and is passed over";
  const Text trimmed = Trim(key);
  if (!(trimmed == key) && IsKey(Lower(trimmed))) {
    return "key " + Quoted(key) + " has white space before \"=\"; line passed over";
  }
  if (!IsKey(key) && IsKey(Lower(key))) {
    return "key " + Quoted(key) + " is not " + Quoted(Lower(key)) +
           " (keys are lower case); line passed over";
  }
  if (IsKey(key)) {
    return Quoted(key) + " line before the first [NEW] marker belongs to no record; passed over";
  }
  return "unknown key " + Quoted(key) + "; line passed over";
}

CheckResult CheckCommandFile(std::string_view bytes) {
  CheckResult result;

  Catalogue catalogue;
  std::map<const ac*, RecordLines> lines_of;
  ReadCommands(bytes, catalogue, nullptr, [&](const LineRead& line) {
    if (auto reason = PassedOverReason(line)) {
      ++result.lines_passed_over;
      result.findings.push_back({line.number, std::move(*reason)});
      return;
    }
    if (line.kind == Kind::kMarker) lines_of[line.record].marker = line.number;
    if (line.kind == Kind::kName) lines_of[line.record].name = line.number;
    if (line.kind == Kind::kPath) lines_of[line.record].path = line.number;
    if (line.comment_cut && line.kind != Kind::kMarker && line.kind != Kind::kBlank) {
      result.findings.push_back({line.number, "value cut at \"/*\", which begins a comment; " +
                                                  ToNarrow(line.key) + " is " +
                                                  Quoted(line.value)});
    }
  });

  for (size_t i = 0; i < catalogue.size(); ++i) {
    const ac& r = catalogue[i];
    if (!Complete(r)) {
      ++result.records_pruned;
      result.findings.push_back({lines_of[&r].marker, PrunedReason(r)});
    }
  }
  lines_of = PruneCarrying(catalogue, std::move(lines_of));
  result.records_loaded = static_cast<int32_t>(catalogue.size());

  for (size_t i = 0; i < catalogue.size(); ++i) {
    const ac& r = catalogue[i];
    const RecordLines& at = lines_of[&r];
    // The record that the name alone invokes answers every text that invokes this one.
    const ac* first = catalogue.FirstMatch(r.name);
    if (first != &r) {
      const std::string earlier = std::to_string(lines_of[first].name);
      result.findings.push_back(
          {at.name, r.name == first->name
                        ? "name " + Quoted(r.name) + " is also the name at line " + earlier +
                              ", which answers first; this command never runs"
                        : "name " + Quoted(r.name) + " begins with " + Quoted(first->name) +
                              " and a space; " + Quoted(first->name) + " at line " + earlier +
                              " answers first, so this command never runs"});
    }
    if (r.name[0] <= ' ') {
      result.findings.push_back({at.name, "name " + Quoted(r.name) +
                                              " begins with white space; only a text typed with "
                                              "it in front invokes this command"});
    }
    for (std::string& problem : PlaceholderProblems(r.path, r.param)) {
      result.findings.push_back({at.path, std::move(problem)});
    }
  }

  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return result;
}

}  // namespace tarvelo::check
