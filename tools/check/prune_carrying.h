// Pruning a catalogue while keeping what a tool knows of each record.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "catalogue/record.h"

namespace tarvelo::check {

// Prunes catalogue and gives each kept record what known held for it.
// Pruning closes the gaps that dropped records leave, so a kept record may
// move; known is keyed by the records' addresses from before.
template <typename Value>
std::map<const ac*, Value> PruneCarrying(Catalogue& catalogue, std::map<const ac*, Value> known) {
  std::vector<Value> kept;
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const ac& r = catalogue[i];
    if (Complete(r)) kept.push_back(std::move(known[&r]));
  }
  catalogue.Prune();
  std::map<const ac*, Value> moved;
  for (size_t i = 0; i < catalogue.size(); ++i) moved[&catalogue[i]] = std::move(kept[i]);
  return moved;
}

}  // namespace tarvelo::check
