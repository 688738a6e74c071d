/*
 * Gives the bridge tests the wire examples, parsed on first use and then shared, and a launcher
 * that notes addresses. A failed parse throws and leaves the static unset, so the next call tries
 * again.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/json.hpp"
#include "bridge/services.hpp"

namespace test {

inline const tessarune::bridge::Json& examples() {
  static const tessarune::bridge::Json j = [] {
    std::ifstream in(WIRE_EXAMPLES);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto parsed = tessarune::bridge::parse_json(ss.str(), error);
    if (!parsed) throw std::runtime_error("wire examples: " + error);
    return *parsed;
  }();
  return j;
}

// Records launches instead of starting programs.
struct RecordingLauncher : tessarune::bridge::UriLauncher {
  std::vector<std::string> launched;
  // When set, launch refuses before recording, so `launched` stays as it was.
  bool fail = false;
  bool launch(std::string_view uri, std::string& error) override {
    if (fail) {
      error = "no handler";
      return false;
    }
    launched.emplace_back(uri);
    return true;
  }
};

}  // namespace test
