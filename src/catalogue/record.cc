#include "catalogue/record.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace tarvelo {

Catalogue commands;

namespace {

// Whether text begins with the n characters of prefix (n = prefix's length).
// Compared in line: typed prefixes are a few characters, fewer than a call to
// memcmp, which std::equal would make without the predicate, is worth.
bool BeginsWith(const Text& text, const Text& prefix) {
  const std::u16string_view p = prefix.View();
  return text.Length() >= prefix.Length() &&
         std::equal(p.begin(), p.end(), text.View().begin(), std::equal_to<>());
}

}  // namespace

bool ac::Matches(const Text& text) const {
  if (!BeginsWith(text, name)) return false;
  return text.Length() == name.Length() || text[name.Length()] == ' ';
}

void ac::Prune() { commands.Prune(); }

ac& Catalogue::Create() {
  if (size() % kBlock == 0) blocks_.emplace_back().reserve(kBlock);
  return blocks_.back().emplace_back();
}

template <typename Fits>
const ac* Catalogue::FirstWhere(Fits fits) const {
  for (const std::vector<ac>& block : blocks_) {
    for (const ac& r : block) {
      if (fits(r)) return &r;
    }
  }
  return nullptr;
}

ac* Catalogue::FirstMatch(const Text& text) const {
  // The records themselves are not const: the caller may run the one found.
  return const_cast<ac*>(FirstWhere([&text](const ac& r) { return r.Matches(text); }));
}

const ac* Catalogue::CompletionFor(const Text& text) const {
  return FirstWhere(
      [&text](const ac& r) { return r.name.Length() > text.Length() && BeginsWith(r.name, text); });
}

void Catalogue::Prune(std::vector<size_t>* kept_indices) {
  if (kept_indices != nullptr) kept_indices->clear();
  size_t kept = 0;
  for (size_t i = 0; i < size(); ++i) {
    ac& r = At(i);
    if (!HasNameAndPath(r)) continue;
    if (kept != i) At(kept) = std::move(r);
    if (kept_indices != nullptr) kept_indices->push_back(i);
    ++kept;
  }
  while (size() > kept) {
    blocks_.back().pop_back();
    if (blocks_.back().empty()) blocks_.pop_back();
  }
  GatherNames();
}

// In the file's buffer a name lies among the lines around it; side by side,
// the names of a whole catalogue fill few cache lines for a completion to read.
void Catalogue::GatherNames() {
  size_t total = 0;
  for (size_t i = 0; i < size(); ++i) total += static_cast<size_t>(At(i).name.Length());
  if (total == 0) return;
  std::shared_ptr<char16_t[]> names = std::make_shared_for_overwrite<char16_t[]>(total);
  char16_t* at = names.get();
  for (size_t i = 0; i < size(); ++i) {
    Text& name = At(i).name;
    std::copy_n(name.View().data(), name.Length(), at);
    name = Text(names, at, name.Length());
    at += name.Length();
  }
}

}  // namespace tarvelo
