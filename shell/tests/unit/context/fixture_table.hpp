// The fixture web build output, packed at build time like the real one.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>

#include "context/packed_table.hpp"

namespace tessarune::context::packed {
extern const PackedTable fixture;
}

namespace tessarune::test {

inline const context::PackedFileTable& fixture_table() {
  static const context::PackedFileTable table(context::packed::fixture);
  return table;
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tessarune::test
