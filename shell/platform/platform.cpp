/*
 * Flattens a message to one line by turning each CR or LF into a space, then leaves through
 * std::exit.
 */
#include "platform/platform.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tessarune::platform {

void fatal(std::string_view message) {
  std::string line(message);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  std::exit(101);
}

}  // namespace tessarune::platform
