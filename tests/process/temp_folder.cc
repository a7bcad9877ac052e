/*
 * Makes a uniquely named folder under the system's temporary directory, fills it with files on
 * request and deletes the whole tree on destruction.
 */
#include "process/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace tarvelo::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in pattern, so path_ is taken from it afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteAt(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& bytes,
                                        std::filesystem::perms perms) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream(file, std::ios::binary) << bytes;
  // The temporary stream has closed the file by now.
  std::filesystem::permissions(file, perms);
  return file;
}

}  // namespace tarvelo::testing
