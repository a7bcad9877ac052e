// The opener's rules against the real Windows file system: drive letters,
// roots and relative paths resolved through _getcwd and _stat on drive C.
#include <gtest/gtest.h>
#include <process.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "launch/opener.h"
#include "platform/windows/win32_system.h"
#include "text/text.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The real system, but the shell request is written down instead of made.
class RecordingSystem final : public Win32System {
 public:
  std::optional<std::string> ShellOpen(const OpenRequest& request) override {
    opened.push_back(request.Whole());
    return std::nullopt;
  }
  std::vector<std::string> opened;
};

std::string Slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// A fresh folder on drive C, made the working directory for one test.
class SystemTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tarvelo-system-" + std::to_string(_getpid()));
    fs::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "note.txt") << "x";
    previous_ = fs::current_path();
    system_.ChangeDirectory(folder_.string());
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  std::string Opened(const std::string& target) {
    system_.opened.clear();
    OpenTarget(system_, FromNarrow(target));
    EXPECT_EQ(system_.opened.size(), 1u) << "target '" << target << "'";
    return system_.opened.empty() ? std::string() : system_.opened.back();
  }

  // The folder as the opener spells absolute paths.
  std::string Here() { return Slashed(system_.CurrentDirectory()); }

  fs::path folder_;
  fs::path previous_;
  RecordingSystem system_;
};

TEST_F(SystemTest, WorkingDirectoryIsTheFolderChangedTo) {
  EXPECT_EQ(fs::path(system_.CurrentDirectory()), fs::path(folder_));
  ASSERT_EQ(Here().substr(0, 3), "C:/") << "the test folder must lie on drive C";
}

TEST_F(SystemTest, StatTellsFilesFromFolders) {
  static const struct {
    const char* path;
    EntryKind kind;
  } cases[] = {
      {"note.txt", EntryKind::kFile},    {"sub", EntryKind::kFolder},
      {"C:/", EntryKind::kFolder},       {"C:/Windows", EntryKind::kFolder},
      {"missing.txt", EntryKind::kNone}, {"C:/nothing/x.txt", EntryKind::kNone},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(system_.Stat(row.path), row.kind) << row.path;
  }
}

TEST_F(SystemTest, DriveAndRelativeTargetsOnDriveC) {
  const std::string here = Here();
  const std::string parent = Slashed(folder_.parent_path().string());
  const struct {
    std::string target;
    std::string opened;
  } cases[] = {
      {"C:", "file:C:/"},
      {"C:\\Windows\\", "file:C:/Windows"},
      {"C:windows", "file:C:/windows"},  // the drive's root, not its working folder
      {"C:\\..", "http:C:\\.."},
      {"C:\\Windows\\..\\..\\Windows", "http:C:\\Windows\\..\\..\\Windows"},
      {"note.txt", "file:" + here + "/note.txt"},
      {"note.txt#top", "file:" + here + "/note.txt#top"},
      {"sub\\", "file:" + here + "/sub"},
      {".", "file:" + here},
      {"", "file:" + here},
      {"..", "file:" + parent},
      {"C:\\nothing\\x.txt", "http:C:\\nothing\\x.txt"},
      {"missing.txt", "http:missing.txt"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(Opened(row.target), row.opened) << "target '" << row.target << "'";
  }
}

TEST_F(SystemTest, ExecutablePathNamesThisProgram) {
  const fs::path exe(system_.ExecutablePath());
  EXPECT_TRUE(exe.is_absolute()) << exe;
  EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
  EXPECT_EQ(exe.filename(), "windows_system_tests.exe");
}

}  // namespace
}  // namespace tarvelo
