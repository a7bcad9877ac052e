// The real system's ReadFile against what a path can name on Linux: only a
// regular file is read, and nothing else can hold the reader up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/record.h"
#include "platform/platform.h"
#include "process/temp_folder.h"
#include "support/collecting_sink.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

// A listening UNIX socket at path, which open() refuses.
void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most one byte less than the field is copied, so the zero from address{} still ends the
  // path. A longer path would be cut and the socket would appear under another name, so the test's
  // folder must have a short path.
  path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(fd);  // the entry stays
}

// The text as a little-endian UTF-16 file: the byte order mark FF FE, then each unit with its low
// byte first. U+00E9 becomes E9 00. A surrogate pair is simply two units, and a lone surrogate is
// written as it stands, which lets a row hold malformed text.
std::string Utf16Le(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (const char16_t u : text) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

TEST(ReadFileTest, WhatThePathNames) {
  const testing::TempFolder folder;
  const fs::path dir = folder.path();
  // Larger than a read's piece: a pair straddles the 64 KiB boundary.
  std::u16string long_text(32767, u'a');
  // The 32767 units before it take 65534 bytes, so, counted from after the byte order mark, the
  // pair's first half ends at byte 65536 and its second half starts there.
  long_text += u"\U0001F600";
  long_text += std::u16string(40000, u'b');
  std::string long_utf8(32767, 'a');
  // The pair must come out as one four-byte character, not as two replacements for halves
  // converted separately.
  long_utf8 += "\xF0\x9F\x98\x80";
  long_utf8 += std::string(40000, 'b');
  const std::string big(300000, 'x');

  // Not static, unlike most such tables: some rows' functions capture big and long_text by
  // reference, and these live only as long as this test's run.
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    FileFound found;
    std::string bytes;  // what the sink gets
    // Stays kNarrow in the rows where nothing is read.
    FileEncoding encoding;
  } cases[] = {
      {"regular file, every byte as it is",
       [](const fs::path& p) { testing::TempFolder::WriteAt(p, "a\r\n\0\xFF\xEF\xBB\xBF"s); },
       FileFound::kRead, "a\r\n\0\xFF\xEF\xBB\xBF"s, FileEncoding::kNarrow},
      {"empty file", [](const fs::path& p) { testing::TempFolder::WriteAt(p, ""); },
       FileFound::kRead, "", FileEncoding::kNarrow},
      {"file larger than a read", [&](const fs::path& p) { testing::TempFolder::WriteAt(p, big); },
       FileFound::kRead, big, FileEncoding::kNarrow},
      {"UTF-16LE narrowed to UTF-8",
       [](const fs::path& p) {
         // The last unit but one is half a pair with no partner; it comes out as U+FFFD, the bytes
         // EF BF BD, and the "!" after it must survive.
         testing::TempFolder::WriteAt(p, Utf16Le(u"caf\u00E9 \u4E2D \U0001F600 \xD800!"));
       },
       FileFound::kRead, "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xEF\xBF\xBD!",
       FileEncoding::kUtf16Le},
      {"UTF-16BE", [](const fs::path& p) { testing::TempFolder::WriteAt(p, "\xFE\xFF\0n\0\xE9"s); },
       FileFound::kRead, "n\xC3\xA9", FileEncoding::kUtf16Be},
      {"UTF-16 larger than a read",
       [&](const fs::path& p) { testing::TempFolder::WriteAt(p, Utf16Le(long_text)); },
       FileFound::kRead, long_utf8, FileEncoding::kUtf16Le},
      {"missing", [](const fs::path&) {}, FileFound::kMissing, "", FileEncoding::kNarrow},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, FileFound::kFolder, "",
       FileEncoding::kNarrow},
      {"link to a folder", [](const fs::path& p) { fs::create_directory_symlink("/", p); },
       FileFound::kFolder, "", FileEncoding::kNarrow},
      {"FIFO with no writer", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       FileFound::kNotRegular, "", FileEncoding::kNarrow},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       FileFound::kNotRegular, "", FileEncoding::kNarrow},
      {"socket", MakeSocket, FileFound::kCannotOpen, "", FileEncoding::kNarrow},
      {"dangling link", [](const fs::path& p) { fs::create_symlink("nothing-here", p); },
       FileFound::kMissing, "", FileEncoding::kNarrow},
  };
  int n = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // A new name per row, since making a folder, link, FIFO or socket fails where an entry already
    // exists.
    const fs::path path = dir / ("entry" + std::to_string(n++));
    row.make(path);
    CollectingSink sink;
    const FileRead read = DefaultSystem().ReadFile(path.string(), sink);
    EXPECT_EQ(read.found, row.found);
    EXPECT_EQ(read.encoding, row.encoding);
    EXPECT_EQ(sink.got, row.bytes);
    // Both counts are of bytes in the file, not of bytes delivered: the UTF-16BE row's file has 6
    // bytes with its mark, while the sink gets 3. file_size is asked only here because it throws
    // for a missing path.
    if (row.found == FileFound::kRead) {
      EXPECT_EQ(read.bytes, fs::file_size(path));
      EXPECT_EQ(sink.expected, fs::file_size(path));
    } else {
      // The sink must not be called at all, not even with an empty piece.
      EXPECT_EQ(sink.pieces, 0);
    }
  }
}

// Opening a path below a plain file fails with ENOTDIR instead of ENOENT; the reader has to treat
// both as missing.
TEST(ReadFileTest, PathThroughAFileIsMissing) {
  const testing::TempFolder folder;
  const fs::path file = folder.Write("plain", "x");
  CollectingSink sink;
  EXPECT_EQ(DefaultSystem().ReadFile((file / "below").string(), sink).found, FileFound::kMissing);
}

// In a child process that, when started as the superuser (who reads every
// file), gives up to the unprivileged "nobody" first.
TEST(ReadFileTest, UnreadableFileCannotBeOpened) {
  const testing::TempFolder folder;
  const fs::path file = folder.Write("secret", "x", fs::perms::none);
  // Giving up the superuser's rights can't be undone, so it happens in a child and the tests that
  // follow keep theirs.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is no longer the superuser, setgid would be refused.
    // Status 100 keeps this failure apart from a wrong result, which is 1.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    CollectingSink sink;
    const FileRead read = DefaultSystem().ReadFile(file.string(), sink);
    // _exit skips destructors and exit handlers, so the child neither carries on as a second test
    // run nor touches the folder it shares with its parent.
    _exit(read.found == FileFound::kCannotOpen && sink.got.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "100: could not give up the superuser's rights";
}

// A file the system lists as regular whose first read fails.
TEST(ReadFileTest, ReadErrorSaysHowFarItGot) {
  CollectingSink sink;
  // Opening it succeeds, but offset 0 stands for address 0 of this process, which is normally not
  // mapped, so the very first read fails and no bytes are counted.
  const FileRead read = DefaultSystem().ReadFile("/proc/self/mem", sink);
  EXPECT_EQ(read.found, FileFound::kReadError);
  EXPECT_EQ(read.bytes, 0u);
}

// The launcher's start-up with the real system: "command.ini" in the working
// directory.
TEST(ReadFileTest, LoadReadsCommandIniInTheWorkingDirectory) {
  const testing::TempFolder folder;
  // The UTF-8 mark must not hide the title key right behind it, the CR of each line must not end
  // up in a value, and the second [NEW], which has no entries, must not add a record.
  folder.Write("command.ini", "\xEF\xBB\xBFtitle=T\r\n[NEW]\r\nname=a\r\npath=b\r\n[NEW]\r\n");
  const fs::path before = fs::current_path();
  DefaultSystem().ChangeDirectory(folder.path().string());
  // The catalogue is global; emptied first, its size afterwards counts just the records of this
  // file.
  commands = Catalogue();
  std::vector<std::string> titles;
  ac::Load(DefaultSystem(), [&](const Text& t) { titles.push_back(ToNarrow(t)); });
  // The working directory belongs to the whole process. It is put back before the first ASSERT,
  // which would leave the test early, and before the folder object goes away.
  fs::current_path(before);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(ToNarrow(commands[0].name), "a");
  EXPECT_EQ(ToNarrow(commands[0].path), "b");
  EXPECT_EQ(titles, (std::vector<std::string>{"T"}));
  commands = Catalogue();
}

}  // namespace
}  // namespace tarvelo
