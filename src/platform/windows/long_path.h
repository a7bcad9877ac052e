// Paths as long as the classic limit (MAX_PATH) or longer: the forms in
// which the system's calls still reach what they name.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// Whether path is too long for a call that takes a path of the classic
// form: MAX_PATH characters or more, with no room left for its terminating
// NUL.
bool IsLongPath(std::wstring_view path);

// path in the form that the file calls take (CreateFileW,
// GetFileAttributesW): a long full path, "/" read as "\", with the
// extended-length prefix ("\\?\C:\...", "\\?\UNC\server\share\..."), under
// which the system takes the name exactly as it stands; any other path as it
// is.
std::wstring FilePath(std::wstring_view path);

// The short (8.3) form of the existing entry at the long full path path, for
// what takes no extended-length path: the shell, and a working folder that
// started programs inherit. path itself where it is not long or has no short
// form (its volume keeps none). The short form may be long too.
std::wstring ShortFormIfLong(const std::wstring& path);

}  // namespace tarvelo
