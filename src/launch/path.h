// How the launcher reads a local path: its separators, its root, its absolute
// form, what it names, and the folder of a program's own path.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// path with every "\" read as "/", and a drive letter followed by anything
// but "/" given that drive's root: "C:" is "C:/", "C:dir" is "C:/dir".
Text Slashed(const Text& path);

// The length of the root at the front of p, a path already Slashed: "//",
// "/" or a drive root "X:/"; 0 when p is relative.
int32_t RootLength(const Text& p);

// The absolute form of path with "/" as the only separator and no trailing
// "/" but at a bare root, resolved against the working directory. None when
// a ".." climbs above a drive root, so that the path names nothing.
std::optional<Text> MakeAbsolute(System& system, const Text& path);

// What path names, as the system reports it.
EntryKind PathKind(System& system, const Text& path);

// The folder that holds the executable at exe_path: "\" read as "/", cut at
// the last "/", keeping the whole root when the executable lies in one ("/",
// "C:/").
Text ProgramFolder(const Text& exe_path);

// Whether path is written as a local path rather than as an address: it
// begins with a root ("/", "\", a drive "C:") or with "." (relative to the
// working folder, "./x", "..\x").
bool WrittenAsLocalPath(const Text& path);

}  // namespace tarvelo
