// Stand-ins for the platform, for tests of the core.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tarvelo::testing {

// Thrown by FakeSystem::EndProgram, so that a test can watch the program end.
struct ProgramEnded {};

// A system with a working directory and entries of its own, which records
// what it was asked to open.
class FakeSystem : public System {
 public:
  struct Opened {
    std::string target;  // whole, as the opener built it
    TargetForm form;
    std::string anchor;
  };

  std::string cwd = "/home/u/launcher";
  std::map<std::string, EntryKind> entries;  // by the exact path asked
  std::vector<std::string> stat_calls;
  std::vector<Opened> opened;
  int ended = 0;
  // What ShellOpen answers; none: the request was handed over.
  std::optional<std::string> open_failure;
  std::vector<std::string> failure_lines;  // what EndProgramFailed was given

  std::string CurrentDirectory() override { return cwd; }
  void ChangeDirectory(const std::string& path) override { cwd = path; }
  std::string ExecutablePath() override { return cwd + "/tarvelo"; }
  EntryKind Stat(const std::string& path) override {
    stat_calls.push_back(path);
    const auto it = entries.find(path);
    return it == entries.end() ? EntryKind::kNone : it->second;
  }
  [[noreturn]] void EndProgram() override {
    ++ended;
    throw ProgramEnded{};
  }
  std::optional<std::string> ShellOpen(const OpenRequest& request) override {
    opened.push_back({request.Whole(), request.form, request.anchor});
    return open_failure;
  }
  [[noreturn]] void EndProgramFailed(const std::string& line) override {
    failure_lines.push_back(line);
    throw ProgramEnded{};
  }
};

// A text field that behaves like a single-line input: text, selection, caret.
class FakeField : public TextField {
 public:
  // How the field counts the characters of the narrow form.
  enum class Chars { kUtf8, kOneByte };

  std::string text;
  int32_t anchor = 0;
  int32_t caret = 0;
  int set_text_calls = 0;
  Chars chars = Chars::kUtf8;

  std::string ReadText() override { return text; }
  void SetText(std::string_view t) override {
    text = std::string(t);
    anchor = caret = static_cast<int32_t>(text.size());
    ++set_text_calls;
  }
  void Select(int32_t a, int32_t c) override {
    anchor = a;
    caret = c;
  }
  int32_t LastCharacterStart(std::string_view t) override {
    if (t.empty()) return 0;
    size_t i = t.size() - 1;
    if (chars == Chars::kUtf8) {
      while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    }
    return static_cast<int32_t>(i);
  }

  // What the user's editing does: typing replaces the selection, Backspace
  // removes the selection or the character before the caret.
  void Type(std::string_view chars) {
    RemoveSelection();
    text.insert(static_cast<size_t>(caret), chars);
    caret += static_cast<int32_t>(chars.size());
    anchor = caret;
  }
  void Backspace() {
    if (anchor != caret) {
      RemoveSelection();
    } else if (caret > 0) {
      const int32_t from =
          LastCharacterStart(std::string_view(text).substr(0, static_cast<size_t>(caret)));
      text.erase(static_cast<size_t>(from), static_cast<size_t>(caret - from));
      anchor = caret = from;
    }
  }
  std::string Selected() const {
    const auto [from, to] = std::minmax(anchor, caret);
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  }

 private:
  void RemoveSelection() {
    const auto [from, to] = std::minmax(anchor, caret);
    text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    anchor = caret = from;
  }
};

}  // namespace tarvelo::testing
