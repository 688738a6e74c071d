// JSON as the bridge speaks it: insertion-ordered objects, strict parsing, bytes as {"$b64": ...}.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessarune::bridge {

using Json = nlohmann::ordered_json;

// Strict RFC 8259 parse of one value: no comments, no trailing text, no duplicate keys,
// valid UTF-8, nesting at most kMaxDepth. On failure returns nullopt and sets `error`.
inline constexpr int kMaxDepth = 64;
std::optional<Json> parse_json(std::string_view text, std::string& error);

// Compact serialisation; key order is insertion order.
std::string to_text(const Json& value);

// Standard base64 with padding; decode refuses anything else (no whitespace, no URL alphabet).
std::string base64_encode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

// Bytes on the wire: an object whose only key is "$b64".
Json bytes_value(std::span<const std::uint8_t> bytes);
bool is_bytes_value(const Json& value);
// nullopt unless `value` is a well-formed bytes value.
std::optional<std::vector<std::uint8_t>> bytes_from(const Json& value);

}  // namespace tessarune::bridge
