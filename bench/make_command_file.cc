// Writes a generated command file of at least the given number of megabytes
// (10^6 bytes) to standard output: make_command_file MEGABYTES
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MEGABYTES\n", argv[0]);
    return 2;
  }
  const std::string file = tarvelo::bench::MakeCommandFileOfSize(std::atoll(argv[1]) * 1'000'000);
  return std::fwrite(file.data(), 1, file.size(), stdout) == file.size() ? 0 : 1;
}
