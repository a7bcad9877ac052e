// Reading the command file that tarvelo-check explains, as the launcher reads it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tarvelo::check {

struct CommandFileBytes {
  FileRead read;
  std::string bytes;  // in the narrow form, as the launcher's reader gets them
  // For a file that the system decoded from its code page: its bytes as
  // saved. Empty for any other.
  std::string as_saved;
};

// Reads file (a path in the narrow form) through system's ReadFile, the
// launcher's own way in; a file decoded from the code page is read again as
// it is.
CommandFileBytes ReadCommandFile(System& system, const std::string& file);

// Why the launcher reads no lines of a file that read found, in a few words
// ("no such file", "is a folder", "is not a regular file", "cannot be read"
// and the like), or none when the file was read whole.
std::optional<std::string> UnreadableReason(const FileRead& read);

// How read took the file's bytes: "read as UTF-16LE", "read as UTF-8",
// "read as Windows-1252 (the system's code page)" and the like; none for a
// file taken byte for byte with nothing decided (Linux).
std::optional<std::string> EncodingNote(const FileRead& read);

// The absolute folder that holds file, where the launcher lying beside that
// file resolves relative targets. Links are resolved, as the system's own
// working directory has them.
std::filesystem::path FolderOf(const std::filesystem::path& file);

}  // namespace tarvelo::check
