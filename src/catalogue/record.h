// Command records and the ordered catalogue that holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/text.h"

namespace tarvelo {

class System;

// Receives the value of each "title" line of the command file.
using SetTitle = std::function<void(const Text&)>;

// One command: what the user types, the target it opens, how many arguments
// the target takes.
struct ac {
  Text name;
  Text path;
  int32_t param = 0;

  // Whether the typed text invokes this record: the name exactly, alone or
  // followed by a space (only a space) and anything.
  bool Matches(const Text& text) const;

  // Reads "command.ini" from the current directory through system into
  // `commands`, reports each "title" value to set_title, then prunes. Anything
  // that is not a regular file, or cannot be read, gives no records.
  static void Load(System& system, const SetTitle& set_title);
  // Drops every record of `commands` without a name or without a path.
  static void Prune();
};

// Whether Prune keeps r: it has a name and a path.
inline bool HasNameAndPath(const ac& r) { return !r.name.Empty() && !r.path.Empty(); }

// Records in creation order; the catalogue owns them.
//
// Records are held by value in blocks of fixed capacity, so a completion
// walks memory in order and a record keeps its address while more are
// created; pruning closes the gaps, which moves the records after a gap.
class Catalogue {
 public:
  // A new record with the defaults, appended last.
  ac& Create();
  // The first record that the text invokes, or nullptr.
  ac* FirstMatch(const Text& text) const;
  // The first record whose name is longer than text and begins with it.
  const ac* CompletionFor(const Text& text) const;
  // Drops every record without a name or without a path, keeping the order,
  // and gathers the names that remain into one buffer of their own. When
  // kept is given, it receives the index each remaining record had before,
  // in order, so that a tool can carry what it knows of a record across.
  void Prune(std::vector<size_t>* kept = nullptr);

  size_t size() const {
    return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlock + blocks_.back().size();
  }
  const ac& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }

 private:
  static constexpr size_t kBlock = 256;
  ac& At(size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  template <typename Fits>
  const ac* FirstWhere(Fits fits) const;
  void GatherNames();

  // Each block is reserved at kBlock records and never grows past them;
  // every block but the last is full.
  std::vector<std::vector<ac>> blocks_;
};

// The program's one catalogue.
extern Catalogue commands;

}  // namespace tarvelo
