/*
 * Remembers the line numbers behind each record, growing as lines are noted and renumbering after
 * pruning.
 */
#include "record_lines.h"

namespace tarvelo::check {

void RecordLineMap::Note(const LineRead& line) {
  if (!line.record) return;
  // Records skipped over get zeros, meaning no line.
  if (*line.record >= lines_.size()) lines_.resize(*line.record + 1);
  RecordLines& at = lines_[*line.record];
  if (line.kind == LineRead::Kind::kMarker) at.marker = line.number;
  if (line.kind == LineRead::Kind::kName) at.name = line.number;
  if (line.kind == LineRead::Kind::kPath) at.path = line.number;
}

void RecordLineMap::Prune(const std::vector<size_t>& kept) {
  std::vector<RecordLines> pruned;
  pruned.reserve(kept.size());
  // kept holds indexes from before pruning; one never noted yields zeros.
  for (const size_t i : kept) pruned.push_back((*this)[i]);
  lines_ = std::move(pruned);
}

}  // namespace tarvelo::check
