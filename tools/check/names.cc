#include "names.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tarvelo::check {
namespace {

// The records of one name: where the first stands, and what the name meets.
struct Group {
  std::u16string_view name;
  size_t first = 0;
  size_t answered_by = 0;
  std::optional<size_t> completed_to;
};

bool IsProperPrefix(std::u16string_view prefix, std::u16string_view of) {
  return prefix.size() < of.size() && of.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::vector<NameFate> NameFates(const Catalogue& catalogue) {
  const size_t n = catalogue.size();
  // Sorted by name, then by index; each name beside its index, so that the
  // sort reads the names' characters and nothing of the records. A merge
  // sort: numbered names (cmd1, cmd2, ...) drive std::sort to its heap sort.
  std::vector<std::pair<std::u16string_view, size_t>> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = {catalogue[i].name.View(), i};
  std::stable_sort(order.begin(), order.end());

  // In this order a name's proper prefixes come before it, and every name
  // between a prefix and it begins with that prefix too: walking the names
  // with a stack of the prefixes of the latest one finds, for each name, all
  // the names that begin it. The stack never holds more names than the
  // latest one has characters.
  std::vector<Group> groups;
  std::vector<size_t> group_of(n);
  std::vector<size_t> stack;  // into groups
  for (const auto& [name, i] : order) {
    if (!groups.empty() && groups.back().name == name) {
      group_of[i] = groups.size() - 1;
      continue;
    }
    while (!stack.empty() && !IsProperPrefix(groups[stack.back()].name, name)) stack.pop_back();
    Group g{name, i, i, std::nullopt};
    for (const size_t s : stack) {
      Group& prefix = groups[s];
      prefix.completed_to = std::min(prefix.completed_to.value_or(i), i);
      // The name alone is also invoked by a record whose name and a space begin it.
      if (name[prefix.name.size()] == u' ') g.answered_by = std::min(g.answered_by, prefix.first);
    }
    stack.push_back(groups.size());
    group_of[i] = groups.size();
    groups.push_back(g);
  }

  std::vector<NameFate> fates(n);
  for (size_t i = 0; i < n; ++i) {
    const Group& g = groups[group_of[i]];
    fates[i] = {g.answered_by, g.completed_to};
  }
  return fates;
}

}  // namespace tarvelo::check
