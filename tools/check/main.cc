// tarvelo-check: explains a command file, or shows what a typed text opens.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "check.h"
#include "command_file.h"
#include "dry_run.h"
#include "platform/platform.h"
#include "report.h"
#include "tarvelo_version.h"
#include "terminal.h"

namespace {

// The delimiter "help" lets the text contain a closing parenthesis followed by a quote, as after
// "the system's code page", which would end a plain raw string early.
constexpr std::string_view kHelp =
    R"help(Usage: tarvelo-check [FILE]
       tarvelo-check [FILE] --try TEXT

Explains what the Tarvelo launcher makes of the command file FILE (default:
command.ini in the current folder). It never opens anything.

Without --try, it prints one line "FILE:LINE: message" for each thing the
launcher does without a word: lines it passes over and why, values cut by a
"/*" comment, records dropped for want of a name or a path, names that an
earlier command always answers first, names that a longer name completes as
they are typed (so that Enter runs the longer one unless Delete removes the
suggestion first), names that begin with white space,
placeholders that do not fit "param", typed words after the "?" of an
address that opens as a web address, environment variables of a path that
are not set ($NAME, or %NAME% on Windows; $HOME or %USERPROFILE% for a "~"),
lines that are not valid UTF-8, and a file whose lines end in CR alone
(which the launcher reads as one line).
The file is read as the launcher reads it: a file saved as UTF-16 is
decoded, and a line "FILE: read as UTF-16LE" (or BE) says so. On Windows a
line says how every file was read: "read as UTF-8", or, for a file without a
mark that is not UTF-8, "read as Windows-1252 (the system's code page)" or
whichever code page the system uses, and the lines that are not UTF-8 are
named.
A summary follows. Exit status: 0 when nothing was reported, 1 when
something was, 2 when FILE cannot be read (it is missing, a folder, or not
a regular file).

With --try TEXT, it reads TEXT as the launcher's field reads it (a tab or
other control character is a space) and prints which command it invokes
(its name and the line of its [NEW] marker), the longer name that typing it
completes it to, the variables of its path that are not set, which handler the desktop has for the target's scheme (or that
it has none, so that the target opens as a web address), the target that
Enter would hand to the desktop (with "~" and the variables expanded where
the launcher expands them, and relative targets taken from the folder that
holds FILE), and the exact argument the desktop's opener would receive (xdg-open's on Linux,
ShellExecuteW's on Windows); or why nothing would be opened. Exit status: 0
when a target would be opened, 1 when nothing would, 2 when FILE cannot be
read.

Options:
  --try TEXT  run TEXT as if typed into the launcher and confirmed with Enter
  --help      show this help and exit
  --version   show the version and exit
  --          what follows is FILE, even if it begins with "-"
)help";

// What Parse makes of the arguments. main looks at error first, then help, then version, and
// touches the command file only after those.
struct Options {
  std::string file = "command.ini";
  // Unset when --try was not given, which differs from --try with an empty text.
  std::optional<std::string> try_text;
  bool help = false;
  bool version = false;
  std::string error;  // empty when the arguments are sound
};

// Reads the arguments left to right and stops at the first error, so error holds one message and
// later arguments go unread. Options may stand before or after FILE, and a repeated --try keeps
// the last text.
Options Parse(const std::vector<std::string>& args) {
  Options options;
  // file starts out holding the default, so its value cannot tell whether a FILE was given;
  // "command.ini command.ini" is refused because of this flag.
  bool file_given = false;
  bool options_end = false;
  for (size_t i = 0; i < args.size() && options.error.empty(); ++i) {
    const std::string& arg = args[i];
    if (!options_end && arg == "--") {
      // Only the first "--" is swallowed. After it the option branches are all off, so a second
      // "--" or a "-x" is taken as FILE.
      options_end = true;
    } else if (!options_end && (arg == "--help" || arg == "-h")) {
      options.help = true;
    } else if (!options_end && arg == "--version") {
      options.version = true;
    } else if (!options_end && arg == "--try") {
      if (i + 1 == args.size()) {
        options.error = "--try needs the text to try";
      } else {
        // Takes the next argument whatever it looks like and steps past it: "--try --help" tries
        // the text "--help" and shows no help.
        options.try_text = args[++i];
      }
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      // The size test keeps a lone "-" out of this branch; it is taken as FILE.
      options.error = "unknown option " + arg;
    } else if (file_given) {
      options.error = "more than one FILE given";
    } else {
      options.file = arg;
      file_given = true;
    }
  }
  return options;
}

// Paths in the narrow form, UTF-8 on every platform.
std::filesystem::path PathOf(const std::string& utf8) {
  // Goes through char8_t because a path made from a plain std::string is read in the platform's
  // narrow encoding, which on Windows need not be UTF-8.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
std::string Utf8Of(const std::filesystem::path& path) {
  // u8string() gives a std::u8string, a type of its own in C++20, so the bytes are copied over
  // unchanged.
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvelo;
  // Comes before anything is written, so that the argument errors below are shown properly too.
  check::ConsoleShowsUtf8();
  const Options options = Parse(check::Utf8Arguments(argc, argv));
  // An error wins over --help and --version, even when they came first on the command line.
  if (!options.error.empty()) {
    std::cerr << "tarvelo-check: " << options.error << " (see tarvelo-check --help)\n";
    return 2;
  }
  if (options.help) {
    std::cout << kHelp;
    return 0;
  }
  if (options.version) {
    std::cout << "tarvelo-check " TARVELO_VERSION "\n";
    return 0;
  }
  const std::filesystem::path file = PathOf(options.file);
  const check::CommandFileBytes read = check::ReadCommandFile(DefaultSystem(), options.file);
  // A value here is the reason the file could not be read; no value means that the bytes can be
  // used.
  if (const std::optional<std::string> why = check::UnreadableReason(read.read)) {
    std::cerr << options.file << ": " << *why << '\n';
    return 2;
  }
  // Refers into read, which lives until main returns.
  const std::string& bytes = read.bytes;
  const bool colour = check::StdoutShowsColour();
  if (const std::optional<std::string> note = check::EncodingNote(read.read)) {
    std::cout << options.file << ": " << *note << '\n';
  }

  if (options.try_text) {
    check::DryRunSystem system(DefaultSystem(), Utf8Of(check::FolderOf(file)), std::cout);
    check::TryText(system, options.file, bytes, *options.try_text, colour, std::cout);
  }

  const check::CheckResult result = check::CheckCommandFile(DefaultSystem(), bytes, read.as_saved);
  for (const check::Finding& f : result.findings) {
    std::cout << check::FindingLine(options.file, f.line, f.message, colour) << '\n';
  }
  std::cout << check::SummaryLine(options.file, result) << '\n';
  // Status 2 is kept for bad arguments and unreadable files, so a script can tell those from a
  // file with findings.
  return result.findings.empty() ? 0 : 1;
}
