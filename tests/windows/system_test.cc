// The real system layer against the Windows file system on drive C: the
// opener's drive letters, roots and relative paths resolved through _wgetcwd
// and _wstat64, in names of any script, and what ReadFile reads.
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "launch/opener.h"
#include "platform/windows/wide.h"
#include "platform/windows/win32_system.h"
#include "support/collecting_sink.h"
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

// The narrow form of a path: UTF-8, whatever the system's code page.
std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

const std::string kCyrillic = "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";  // Папка
const std::string kCjk = "\xE6\x96\x87\xE4\xBB\xB6\xE5\xA4\xB9";           // 文件夹

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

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
    fs::create_directories(folder_ / PathOf(kCyrillic));
    fs::create_directories(folder_ / PathOf(kCjk));
    std::ofstream(folder_ / "note.txt") << "x";
    std::ofstream(folder_ / PathOf(kCjk + ".txt")) << "x";
    previous_ = fs::current_path();
    system_.ChangeDirectory(Utf8Of(folder_));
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
  EXPECT_EQ(system_.CurrentDirectory(), Utf8Of(folder_));
  ASSERT_EQ(Here().substr(0, 3), "C:/") << "the test folder must lie on drive C";
  for (const std::string& name : {kCyrillic, kCjk}) {
    system_.ChangeDirectory(Utf8Of(folder_) + "\\" + name);
    EXPECT_EQ(system_.CurrentDirectory(), Utf8Of(folder_ / PathOf(name)));
    EXPECT_EQ(fs::current_path(), folder_ / PathOf(name));
  }
}

TEST_F(SystemTest, StatTellsFilesFromFolders) {
  const struct {
    std::string path;
    EntryKind kind;
  } cases[] = {
      {"note.txt", EntryKind::kFile},
      {"sub", EntryKind::kFolder},
      {"C:/", EntryKind::kFolder},
      {"C:/Windows", EntryKind::kFolder},
      {"missing.txt", EntryKind::kNone},
      {"C:/nothing/x.txt", EntryKind::kNone},
      // No name holds them; as wildcards they would match note.txt.
      {"note<", EntryKind::kNone},
      {"note.tx>", EntryKind::kNone},
      {"<", EntryKind::kNone},
      {kCyrillic, EntryKind::kFolder},
      {kCjk + ".txt", EntryKind::kFile},
      {kCyrillic + "/x", EntryKind::kNone},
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
      {kCyrillic, "file:" + here + "/" + kCyrillic},
      {kCjk + ".txt#top", "file:" + here + "/" + kCjk + ".txt#top"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(Opened(row.target), row.opened) << "target '" << row.target << "'";
  }
}

// A scheme's handler is a URL protocol in HKEY_CLASSES_ROOT.
TEST_F(SystemTest, SchemeHandlerIsARegisteredUrlProtocol) {
  static const struct {
    const wchar_t* key;
    bool url_protocol;
    const wchar_t* command;  // nullptr: no shell\open\command
  } keys[] = {
      {L"tarvelo-test-a", true, L"recorder.exe \"%1\""},
      {L"tarvelo-test-b", true, nullptr},
      {L"tarvelo-test-c", false, L"recorder.exe %1"},
  };
  for (const auto& k : keys) {
    HKEY key;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CLASSES_ROOT, k.key, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    if (k.url_protocol)
      RegSetValueExW(key, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), 2);
    if (k.command) {
      RegSetKeyValueW(key, L"shell\\open\\command", nullptr, REG_SZ, k.command,
                      static_cast<DWORD>((wcslen(k.command) + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
  }
  static const struct {
    const char* scheme;
    std::optional<std::string> want;
  } cases[] = {
      {"tarvelo-test-a", "recorder.exe \"%1\""},
      {"TARVELO-TEST-A", "recorder.exe \"%1\""},
      {"tarvelo-test-b", "HKEY_CLASSES_ROOT\\tarvelo-test-b"},
      {"tarvelo-test-c", std::nullopt},
      {"tarvelo-test-none", std::nullopt},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(system_.SchemeHandler(row.scheme), row.want) << row.scheme;
  }
  for (const auto& k : keys) RegDeleteTreeW(HKEY_CLASSES_ROOT, k.key);
}

// Only a regular file is read; a folder, a device or a pipe is never read
// from, and nothing holds the open up.
TEST_F(SystemTest, ReadFileReadsOnlyARegularFile) {
  using namespace std::literals;
  std::ofstream("plain.ini", std::ios::binary) << "a\r\n\0\xFF\xEF\xBB\xBF"s;
  std::ofstream("big.ini", std::ios::binary) << std::string(300000, 'x');
  std::ofstream("wide.ini", std::ios::binary) << "\xFF\xFEn\0=\0a\0\r\0\n\0"s;
  std::ofstream("wide-be.ini", std::ios::binary) << "\xFE\xFF\0n\0="s;
  std::ofstream(PathOf(kCyrillic + ".ini"), std::ios::binary) << "\xE6\x96\x87";
  const std::string pipe_name = "\\\\.\\pipe\\tarvelo-read-" + std::to_string(_getpid());
  const HANDLE pipe = CreateNamedPipeA(pipe_name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                       4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  const struct {
    std::string path;
    FileFound found;
    std::string bytes;
    FileEncoding encoding;
  } cases[] = {
      // Not UTF-8: read in the system's code page, 1252 under Wine.
      {"plain.ini", FileFound::kRead, "a\r\n\0\xC3\xBF\xC3\xAF\xC2\xBB\xC2\xBF"s,
       FileEncoding::kCodePage},
      {"big.ini", FileFound::kRead, std::string(300000, 'x'), FileEncoding::kUtf8},
      {kCyrillic + ".ini", FileFound::kRead, "\xE6\x96\x87", FileEncoding::kUtf8},
      {kCyrillic, FileFound::kFolder, "", FileEncoding::kNarrow},
      {"wide.ini", FileFound::kRead, "n=a\r\n", FileEncoding::kUtf16Le},
      {"wide-be.ini", FileFound::kRead, "n=", FileEncoding::kUtf16Be},
      {"sub", FileFound::kFolder, "", FileEncoding::kNarrow},
      {"C:\\Windows", FileFound::kFolder, "", FileEncoding::kNarrow},
      {"missing.ini", FileFound::kMissing, "", FileEncoding::kNarrow},
      {"C:\\nothing\\x.ini", FileFound::kMissing, "", FileEncoding::kNarrow},
      {"NUL", FileFound::kNotRegular, "", FileEncoding::kNarrow},
      {pipe_name, FileFound::kNotRegular, "", FileEncoding::kNarrow},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    CollectingSink sink;
    const FileRead read = system_.ReadFile(row.path, sink);
    EXPECT_EQ(read.found, row.found);
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_EQ(sink.got, row.bytes);
    if (row.found == FileFound::kRead) {
      EXPECT_EQ(read.bytes, fs::file_size(PathOf(row.path)));
      EXPECT_EQ(sink.expected, fs::file_size(PathOf(row.path)));
    }
  }
  CloseHandle(pipe);
}

// Writes bytes to a new file at a full path of any length.
void WriteAnyLength(const std::wstring& path, const std::string& bytes) {
  const HANDLE file = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// Removes the folder at a full path of any length with all it holds (the
// runtime's own removal stops at MAX_PATH).
void RemoveAnyLength(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveAnyLength(path);
      } else {
        DeleteFileW((L"\\\\?\\" + path).c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW((L"\\\\?\\" + folder).c_str());
}

// A program folder longer than MAX_PATH (348 characters, as people's nested
// folders reach): the launcher's folder, its command file, what its targets
// name, and what the shell is given, which takes no long path.
TEST_F(SystemTest, AFolderLongerThanMaxPath) {
  std::wstring deep = folder_.wstring();
  struct Removed {
    std::wstring top;
    ~Removed() { RemoveAnyLength(top); }
  } removed{deep + L"\\" + std::wstring(40, L'a') + L"\u041f"};
  for (int i = 0; deep.size() < 348 - 6; ++i) {
    deep += L"\\" + std::wstring(40, static_cast<wchar_t>(L'a' + i)) + (i == 0 ? L"\u041f" : L"");
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr)) << GetLastError();
  }
  deep += L"\\notes";
  ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
  ASSERT_GE(deep.size(), 348u);
  WriteAnyLength(deep + L"\\command.ini", "[NEW]\nname=n\npath=note.txt\n");
  WriteAnyLength(deep + L"\\note.txt", "x");
  CreateDirectoryW((L"\\\\?\\" + deep + L"\\sub").c_str(), nullptr);
  const std::string narrow = Utf8(deep);
  const std::string slashed = Slashed(narrow);

  system_.ChangeDirectory(narrow);
  EXPECT_EQ(system_.CurrentDirectory(), narrow);
  // The process itself works in a folder that programs it starts can inherit.
  wchar_t own[MAX_PATH];
  EXPECT_GT(GetCurrentDirectoryW(MAX_PATH, own), 0u);

  CollectingSink sink;
  EXPECT_EQ(system_.ReadFile("command.ini", sink).found, FileFound::kRead);
  EXPECT_EQ(sink.got, "[NEW]\nname=n\npath=note.txt\n");
  const struct {
    std::string path;
    EntryKind kind;
  } cases[] = {
      {slashed + "/note.txt", EntryKind::kFile},
      {slashed + "/sub", EntryKind::kFolder},
      {slashed, EntryKind::kFolder},
      {slashed + "/missing.txt", EntryKind::kNone},
      {narrow + "\\note.txt", EntryKind::kFile},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(system_.Stat(row.path), row.kind) << row.path;
  }

  // A relative target is found there, and the shell is given a form of its
  // path that it takes, naming the same file.
  EXPECT_EQ(Opened("note.txt#top"), "file:" + slashed + "/note.txt#top");
  const std::string argument =
      OpenerArgument({TargetForm::kLocalPath, slashed + "/note.txt", "#top", ""});
  const std::wstring given = Wide(argument);
  EXPECT_LT(given.size(), size_t{MAX_PATH}) << argument;
  const DWORD attributes = GetFileAttributesW(given.c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << argument;
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u) << argument;
  // A path that is not long goes as it is.
  EXPECT_EQ(OpenerArgument({TargetForm::kLocalPath, "C:/Windows", "", ""}), "C:\\Windows");

  // Back to a folder of the usual length: the process works in it again.
  system_.ChangeDirectory(Utf8Of(folder_));
  EXPECT_EQ(system_.CurrentDirectory(), Utf8Of(folder_));
  EXPECT_EQ(fs::current_path(), folder_);
}

TEST_F(SystemTest, ExecutablePathNamesThisProgram) {
  const fs::path exe(system_.ExecutablePath());
  EXPECT_TRUE(exe.is_absolute()) << exe;
  EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
  EXPECT_EQ(exe.filename(), "windows_system_tests.exe");
}

}  // namespace
}  // namespace tarvelo
