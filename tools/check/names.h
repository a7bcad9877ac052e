// What each command's name meets among the others' names.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "catalogue/record.h"

namespace tarvelo::check {

struct NameFate {
  // The record that the name alone invokes (FirstMatch): itself, or an
  // earlier one of the same name or whose name and a space begin this one.
  size_t answered_by = 0;
  // The record that the name, typed, is completed to (CompletionFor): the
  // first whose name is longer and begins with it; none when there is none.
  std::optional<size_t> completed_to;
};

// The fate of each record of catalogue, by index, as the catalogue's own
// queries would answer for each name, in time that grows with the names'
// length and their number's logarithm rather than with their number squared.
std::vector<NameFate> NameFates(const Catalogue& catalogue);

}  // namespace tarvelo::check
