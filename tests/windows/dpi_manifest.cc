// Checks that a built program carries, as its manifest (RT_MANIFEST 1), a
// declaration that it is aware of each monitor's DPI (per-monitor v2) and,
// for the Windows versions before 10 that know no such thing, of the
// system's. A program without one is stretched by Windows at any scale
// above 100 %, and one aware of the system's DPI only is stretched on a
// monitor of another scale, while Wine draws it at the real scale either
// way: only its resources tell them apart there. And that the manifest sets
// no process code page (activeCodePage), which only newer Windows versions
// follow: the program is to work the same on all.
//
// Usage: dpi_manifest PROGRAM.exe. Status 0 when the manifest is as it should
// be, 1 with the reason on standard error when it is not.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trimmed(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return std::string();
  const size_t end = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(begin, end - begin + 1));
}

// The text of the first element named name, whatever its namespace prefix
// and attributes; none when there is no such element.
std::optional<std::string> ElementText(std::string_view xml, std::string_view name) {
  for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    const size_t tag_end = xml.find('>', at);
    if (tag_end == std::string_view::npos) return std::nullopt;
    std::string_view tag = xml.substr(at + 1, tag_end - at - 1);
    tag = tag.substr(0, tag.find_first_of(" \t\r\n/"));
    const size_t colon = tag.find(':');
    if (colon != std::string_view::npos) tag.remove_prefix(colon + 1);
    if (tag != name) continue;
    if (xml[tag_end - 1] == '/') return std::string();
    const size_t close = xml.find('<', tag_end);
    if (close == std::string_view::npos) return std::nullopt;
    return Trimmed(xml.substr(tag_end + 1, close - tag_end - 1));
  }
  return std::nullopt;
}

// Whether Windows 10 and later take the program as aware of each monitor's
// DPI (v2): the first entry of the dpiAwareness list, which they read before
// the older dpiAware element, says so.
bool DeclaresPerMonitorV2(std::string_view xml) {
  const auto awareness = ElementText(xml, "dpiAwareness");
  return awareness && Lower(Trimmed(awareness->substr(0, awareness->find(',')))) == "permonitorv2";
}

// Whether the Windows versions before 10 take the program as DPI-aware: the
// dpiAware element, the only one they read.
bool DeclaresDpiAwarenessBefore10(std::string_view xml) {
  const auto aware = ElementText(xml, "dpiAware");
  if (!aware) return false;
  const std::string value = Lower(*aware);
  return value == "true" || value == "true/pm" || value == "per monitor";
}

int Fail(const char* program, const char* why) {
  std::fprintf(stderr, "dpi_manifest: %s: %s\n", program, why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dpi_manifest PROGRAM.exe\n");
    return 2;
  }
  const HMODULE module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return Fail(argv[1], "cannot be loaded");
  // RT_MANIFEST, spelled for the A functions.
  const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  const HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(module, found);
  const void* data = loaded == nullptr ? nullptr : LockResource(loaded);
  if (data == nullptr) {
    FreeLibrary(module);
    return Fail(argv[1], "has no manifest (resource 1 of type RT_MANIFEST)");
  }
  const std::string xml(static_cast<const char*>(data), SizeofResource(module, found));
  FreeLibrary(module);
  if (!DeclaresPerMonitorV2(xml)) {
    return Fail(argv[1],
                ("its manifest declares no per-monitor (v2) DPI awareness:\n" + xml).c_str());
  }
  if (!DeclaresDpiAwarenessBefore10(xml)) {
    return Fail(argv[1],
                ("its manifest declares no DPI awareness for Windows before 10:\n" + xml).c_str());
  }
  if (ElementText(xml, "activeCodePage")) {
    return Fail(argv[1], ("its manifest sets the process code page:\n" + xml).c_str());
  }
  return 0;
}
