#include "ui/completion.h"

#include <algorithm>
#include <string>

#include "catalogue/record.h"
#include "encoding/utf8.h"

namespace tarvelo {

Text lastPrefix;

std::string WidgetText(const Text& t) { return ToNarrow(Slice(t, 0, std::min(t.Length(), 4095))); }

std::string CleanFieldText(std::string text) {
  // A control character is one byte in the narrow form, UTF-8, which uses no
  // such byte inside a longer character, so the positions the field counts
  // stay as they are.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

std::string FieldText(TextField& field) { return CleanFieldText(field.ReadText()); }

void TextChanged(TextField& field) {
  const std::string typed = FieldText(field);
  Text t = FromNarrow(typed);
  if (t.Empty()) return;
  if (t == lastPrefix) {
    // The suggestion is gone. Any edit but Backspace leaves what was typed
    // as it stands, with nothing suggested again.
    if (!field.LastEditWasBackspace()) {
      lastPrefix = Text();
      return;
    }
    // The whole last character, however many bytes of the narrow form it
    // takes: part of one would still begin the name just removed.
    t = Slice(t, 0, LastCharacterStart(typed));
    field.SetText(WidgetText(t));
    lastPrefix = Text();
  }
  Complete(field, t);
}

void Complete(TextField& field, const Text& text) {
  lastPrefix = Text();
  if (text.Empty()) return;
  const ac* r = commands.CompletionFor(text);
  if (r == nullptr) return;
  field.SetText(WidgetText(r->name));
  SetSelection(field, r->name.Length(), text.Length());
  lastPrefix = text;
}

void SetSelection(TextField& field, int32_t anchor, int32_t caret) { field.Select(anchor, caret); }

}  // namespace tarvelo
