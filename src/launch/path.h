// How the launcher reads a local path: its separators, its root, its absolute
// form, what it names, and the folder of a program's own path.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// How a "\" in a path is read: as "/", or as a character of a name, which
// it is on a system of PathStyle::kPosix.
enum class Backslash { kSeparator, kCharacter };

// path with every "\" read as "/" (unless backslash says it is a
// character), and a drive letter followed by anything but "/" given that
// drive's root: "C:" is "C:/", "C:dir" is "C:/dir".
Text Slashed(const Text& path, Backslash backslash = Backslash::kSeparator);

// The length of the root at the front of p, a path already Slashed: "//",
// "/" or a drive root "X:/"; 0 when p is relative.
int32_t RootLength(const Text& p);

// The absolute form of path with "/" as the only separator and no trailing
// "/" but at a bare root, resolved against the working directory; a "\" of
// the path is read as backslash says, one of the working directory as the
// system's style has it. None when a ".." climbs above a drive root, so that
// the path names nothing.
std::optional<Text> MakeAbsolute(System& system, const Text& path,
                                 Backslash backslash = Backslash::kSeparator);

// What path names, as the system reports it.
EntryKind PathKind(System& system, const Text& path, Backslash backslash = Backslash::kSeparator);

// The absolute path of the existing file or folder that path names, none
// when it names nothing. Where "\" is a character of names (PathStyle::kPosix)
// the path as written is tried first, then with "\" read as "/".
std::optional<Text> LocalEntry(System& system, const Text& path);

// The folder that holds the executable at exe_path: cut at the last "/" (and
// on a system of PathStyle::kWindows at the last "\", read as "/"), keeping
// the whole root when the executable lies in one ("/", "C:/").
Text ProgramFolder(const Text& exe_path, PathStyle style);

// Whether path is written as a local path rather than as an address: it
// begins with a root ("/", "\", a drive "C:") or with "." (relative to the
// working folder, "./x", "..\x").
bool WrittenAsLocalPath(const Text& path);

}  // namespace tarvelo
