// Inline completion of command names while the user types.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// What the user had typed when the last completion was applied; empty once
// anything else has changed the field.
extern Text lastPrefix;

// Handles one action event of the field: completes its text to the first
// longer command name that begins with it, the untyped rest selected. When
// the text is exactly the last typed prefix, the user has removed the
// suggestion: Backspace takes the last typed character with it, and the rest
// is completed again; any other edit leaves the text as it is, uncompleted.
void TextChanged(TextField& field);
// Applies the first completion of text, if any, and sets lastPrefix.
void Complete(TextField& field, const Text& text);
// Selects the field's characters between anchor and caret, the caret at
// caret; a completion puts the anchor after the caret, at the name's end.
void SetSelection(TextField& field, int32_t anchor, int32_t caret);

// The form in which a text goes to the window and the field: narrow, and cut
// after 4095 characters.
std::string WidgetText(const Text& t);
// The field's whole text as the launcher reads it: CleanFieldText of what
// the field holds.
std::string FieldText(TextField& field);
// text, narrow, as the launcher reads a field that holds it: each control
// character (a pasted line break or tab, say) one space.
std::string CleanFieldText(std::string text);

}  // namespace tarvelo
