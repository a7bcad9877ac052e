// The target opener: a finished target into the form the desktop opens.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "text/text.h"

namespace tarvelo {

// The target in another form to try as a local path, asked only when the
// target as it is names nothing; none when there is no other.
using Expanded = std::function<std::optional<Text>()>;

// Hands t to the desktop's default open action: unchanged when it opens as a
// URI (OpensAsUri); as "file:" + its absolute path when the whole of it names
// an existing file or folder (LocalEntry); else, when the part before its
// first "#" names one, as "file:" + that part's absolute path + the rest from
// the "#" (the anchor); else the same for what expanded gives; otherwise as
// "http:" + t. Answers none once the request was handed over; otherwise the
// target and why the request could not be made.
std::optional<OpenFailure> OpenTarget(System& system, const Text& t,
                                      const Expanded& expanded = nullptr);

// The URI scheme that t begins with, in lower case and without its ":": a
// letter, then letters, digits, "+", "-" or ".", up to a ":"; two characters
// at least, so that a drive ("C:") is none. None when t begins with none.
std::optional<std::string> SchemeOf(const Text& t);

// Whether OpenTarget hands t over as written: it begins with "http:",
// "https:" or "file:" in any letter case (the system is not asked), or with
// another scheme for which the system names a handler.
bool OpensAsUri(System& system, const Text& t);

// Whether t begins with "http:" or "https:", in any letter case: a web
// address that the opener passes on as written.
bool BeginsWithWebScheme(const Text& t);

// Makes the one open request for a finished target, as OpenTarget built it.
// None when the request was handed over, else the target and why the
// request could not be made.
std::optional<OpenFailure> ShellOpen(System& system, const OpenRequest& request);

}  // namespace tarvelo
