// Stands in for the shell's handlers in the end-to-end tests: appends each
// argument it was started with, one a line, to "opened.txt" beside itself.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::string self(MAX_PATH, '\0');
  self.resize(GetModuleFileNameA(nullptr, self.data(), MAX_PATH));
  std::ofstream out(std::filesystem::path(self).parent_path() / "opened.txt",
                    std::ios::binary | std::ios::app);
  for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  return 0;
}
