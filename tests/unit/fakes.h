// Stand-ins for the platform, for tests of the core.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf16_narrower.h"
#include "encoding/utf8.h"
#include "platform/platform.h"

namespace tarvelo::testing {

// Thrown by FakeSystem::EndProgram, so that a test can watch the program end.
struct ProgramEnded {};

// A system with a working directory, entries and files of its own, which
// records what it was asked to open.
class FakeSystem : public System {
 public:
  struct Opened {
    std::string target;  // whole, as the opener built it
    TargetForm form;
    std::string anchor;
    std::string scheme;
  };
  struct File {
    std::string bytes;
    // kRead and kReadError hand the bytes over (for an error, those read
    // before it); any other value hands over nothing.
    FileFound found = FileFound::kRead;
  };

  std::string cwd = "/home/u/launcher";
  std::map<std::string, EntryKind> entries;  // by the exact path asked
  std::vector<std::string> stat_calls;
  std::vector<Opened> opened;
  int ended = 0;
  // What ShellOpen answers; none: the request was handed over.
  std::optional<std::string> open_failure;
  std::vector<std::string> failure_lines;  // EndProgramFailed's, as lines
  std::map<std::string, File> files;       // by the exact path asked
  size_t piece = size_t{1} << 16;          // ReadFile hands bytes over in pieces this long
  // The desktop's handlers, by scheme, and the schemes SchemeHandler was asked for.
  std::map<std::string, std::string> handlers;
  std::vector<std::string> schemes_asked;
  PathStyle style = PathStyle::kPosix;
  // The environment, by name, and the names EnvironmentValue was asked for.
  std::map<std::string, std::string> environment;
  std::vector<std::string> variables_asked;

  std::string CurrentDirectory() override { return cwd; }
  void ChangeDirectory(const std::string& path) override { cwd = path; }
  std::string ExecutablePath() override { return cwd + "/tarvelo"; }
  EntryKind Stat(const std::string& path) override {
    stat_calls.push_back(path);
    const auto it = entries.find(path);
    return it == entries.end() ? EntryKind::kNone : it->second;
  }
  PathStyle Style() override { return style; }
  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    variables_asked.push_back(name);
    const auto it = environment.find(name);
    return it == environment.end() ? std::nullopt : std::optional(it->second);
  }
  // Decodes UTF-16 as every real system does.
  FileRead ReadFile(const std::string& path, ByteSink& sink) override {
    const auto it = files.find(path);
    if (it == files.end()) return {};
    const File& file = it->second;
    FileRead read{.found = file.found};
    if (file.found != FileFound::kRead && file.found != FileFound::kReadError) return read;
    Utf16Narrower narrower(sink);
    narrower.Expect(file.bytes.size());
    for (size_t at = 0; at < file.bytes.size(); at += piece) {
      narrower.Append(std::string_view(file.bytes).substr(at, piece));
    }
    read.bytes = file.bytes.size();
    read.encoding = narrower.Finish();
    return read;
  }
  [[noreturn]] void EndProgram() override {
    ++ended;
    throw ProgramEnded{};
  }
  std::optional<std::string> ShellOpen(const OpenRequest& request) override {
    opened.push_back({request.Whole(), request.form, request.anchor, request.scheme});
    return open_failure;
  }
  std::optional<std::string> SchemeHandler(const std::string& scheme) override {
    schemes_asked.push_back(scheme);
    const auto it = handlers.find(scheme);
    return it == handlers.end() ? std::nullopt : std::optional(it->second);
  }
  [[noreturn]] void EndProgramFailed(const OpenFailure& failure) override {
    failure_lines.push_back(failure.Line());
    throw ProgramEnded{};
  }
};

// A text field that behaves like a single-line input: text, selection, caret.
class FakeField : public TextField {
 public:
  std::string text;
  int32_t anchor = 0;
  int32_t caret = 0;
  int set_text_calls = 0;
  bool backspace = false;  // the latest edit was Backspace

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
  bool LastEditWasBackspace() override { return backspace; }

  // What the user's editing does: typing replaces the selection, Backspace
  // removes the selection or the character before the caret, Delete the
  // selection or the character after it.
  void Type(std::string_view chars) {
    backspace = false;
    RemoveSelection();
    text.insert(static_cast<size_t>(caret), chars);
    caret += static_cast<int32_t>(chars.size());
    anchor = caret;
  }
  void Delete() {
    backspace = false;
    if (anchor == caret && static_cast<size_t>(caret) < text.size()) ++anchor;
    RemoveSelection();
  }
  void Backspace() {
    backspace = true;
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
