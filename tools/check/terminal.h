// What the terminal shows: colour, and the UTF-8 the checker writes.
#pragma once

namespace tarvelo::check {

// True when standard output is a terminal that shows colour escapes; each
// platform answers in its own file.
bool StdoutShowsColour();

// Makes std::cout and std::cerr, where they write to a console, show the
// checker's UTF-8 as characters until the program ends (a Windows console
// would read the bytes in a code page of its own; a terminal elsewhere reads
// the locale's, UTF-8, and is left alone).
void ConsoleShowsUtf8();

}  // namespace tarvelo::check
