// Reading the command file that tarvelo-check explains.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvelo::check {

// The file's bytes as they are, or none when it cannot be read whole.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);

// Why file cannot be read, in a few words: "no such file", "is a folder" or
// "cannot be read".
std::string UnreadableReason(const std::filesystem::path& file);

// The absolute folder that holds file, where the launcher lying beside that
// file resolves relative targets. Links are resolved, as the system's own
// working directory has them.
std::filesystem::path FolderOf(const std::filesystem::path& file);

}  // namespace tarvelo::check
