#include "catalogue/record.h"

#include <algorithm>

namespace tarvelo {

Catalogue commands;

namespace {

// Whether text begins with the n characters of prefix (n = prefix's length).
bool BeginsWith(const Text& text, const Text& prefix) {
  return text.Length() >= prefix.Length() &&
         text.View().substr(0, static_cast<size_t>(prefix.Length())) == prefix.View();
}

}  // namespace

bool ac::Matches(const Text& text) const {
  if (!BeginsWith(text, name)) return false;
  return text.Length() == name.Length() || text[name.Length()] == ' ';
}

void ac::Prune() { commands.Prune(); }

ac& Catalogue::Create() { return *records_.emplace_back(std::make_unique<ac>()); }

ac* Catalogue::FirstMatch(const Text& text) const {
  for (const auto& r : records_) {
    if (r->Matches(text)) return r.get();
  }
  return nullptr;
}

const ac* Catalogue::CompletionFor(const Text& text) const {
  for (const auto& r : records_) {
    if (r->name.Length() > text.Length() && BeginsWith(r->name, text)) return r.get();
  }
  return nullptr;
}

void Catalogue::Prune() {
  std::erase_if(records_, [](const auto& r) { return r->name.Empty() || r->path.Empty(); });
}

}  // namespace tarvelo
