// A temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace tarvelo::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to name inside the folder, with the given permissions.
  std::filesystem::path Write(
      const std::string& name, const std::string& bytes,
      std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write) const;
  // Writes bytes to the file at path.
  static void WriteAt(const std::filesystem::path& path, const std::string& bytes);

 private:
  std::filesystem::path path_;
};

}  // namespace tarvelo::testing
