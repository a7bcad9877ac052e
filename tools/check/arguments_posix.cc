/*
 * Copies the argument bytes unchanged, with no UTF-8 check.
 */
#include "arguments.h"

namespace tarvelo::check {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // With argc 0, starting at argv + 1 would reverse the range.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace tarvelo::check
