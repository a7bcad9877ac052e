// The target opener: a finished target into the form the desktop opens.
#pragma once

#include <optional>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// Hands t to the desktop's default open action: unchanged when it begins with
// "http:", "https:" or "file:" (any letter case); as "file:" + its absolute
// path + its anchor when it names an existing file or folder; otherwise as
// "http:" + t.
void OpenTarget(System& system, const Text& t);

// The absolute form of path with "/" as the only separator and no trailing
// "/" but at a bare root, resolved against the working directory. None when
// a ".." climbs above a drive root, so that the path names nothing.
std::optional<Text> MakeAbsolute(System& system, const Text& path);

// What path names; none, without asking the system, when it holds "<" or ">".
EntryKind PathKind(System& system, const Text& path);

// Makes the one open request for the finished target t, in its narrow form,
// telling the system which of the three forms OpenTarget chose.
void ShellOpen(System& system, const Text& t, TargetForm form);

}  // namespace tarvelo
