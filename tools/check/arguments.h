// The checker's command-line arguments in the narrow form, UTF-8.
#pragma once

#include <string>
#include <vector>

namespace tarvelo::check {

// The arguments after the program's name. On Windows they come from the wide
// command line: argv holds them in the ANSI code page, with "?" for what it
// lacks. Each platform answers in its own file.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace tarvelo::check
