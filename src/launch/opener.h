// The target opener: a finished target into the form the desktop opens.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// Hands t to the desktop's default open action: unchanged when it begins with
// "http:", "https:" or "file:" (any letter case); as "file:" + its absolute
// path + its anchor when it names an existing file or folder; otherwise as
// "http:" + t. Answers none once the request was handed over; otherwise the
// one line that names the target and why the request could not be made.
std::optional<std::string> OpenTarget(System& system, const Text& t);

// Whether t begins with "http:" or "https:", in any letter case: a web
// address that the opener passes on as written.
bool BeginsWithWebScheme(const Text& t);

// The absolute form of path with "/" as the only separator and no trailing
// "/" but at a bare root, resolved against the working directory. None when
// a ".." climbs above a drive root, so that the path names nothing.
std::optional<Text> MakeAbsolute(System& system, const Text& path);

// What path names; none, without asking the system, when it holds "<" or ">".
EntryKind PathKind(System& system, const Text& path);

// Makes the one open request for a finished target, in its narrow form:
// location (with anchor apart, for a local path) in the form OpenTarget
// chose. None when the request was handed over, else why it could not be made.
std::optional<std::string> ShellOpen(System& system, TargetForm form, const Text& location,
                                     const Text& anchor = Text());

}  // namespace tarvelo
