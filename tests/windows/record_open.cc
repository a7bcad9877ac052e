// Stands in for the shell's handlers in the end-to-end tests: appends each
// argument it was started with, one a line, to "opened.txt" beside itself,
// and its whole command line, one a line, to "command_lines.txt", which shows
// how the shell put the target into the registered command. The arguments
// come from the wide command line and are written as UTF-8: the narrow argv
// would have turned what the ANSI code page lacks into "?".
#include <windows.h>
// shellapi.h needs the types that windows.h declares.
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), size, nullptr, nullptr);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

}  // namespace

int main() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  const std::filesystem::path here = std::filesystem::path(self).parent_path();
  std::ofstream(here / "command_lines.txt", std::ios::binary | std::ios::app)
      << Utf8(GetCommandLineW()) << '\n';
  std::ofstream out(here / "opened.txt", std::ios::binary | std::ios::app);
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; argv != nullptr && i < argc; ++i) out << Utf8(argv[i]) << '\n';
  LocalFree(argv);
  return 0;
}
