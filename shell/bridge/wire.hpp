// The bridge's messages.
//   request  {"id":17,"cmd":"window.set_badge_count","args":{"count":3}}
//   reply    {"id":17,"ok":true,"value":...}  or  {"id":17,"ok":false,"error":"..."}
//   event    {"event":"window-created","target":"meeting-R","payload":...}  (target null: every listener)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/json.hpp"

namespace tessarune::bridge {

inline constexpr std::uint64_t kMaxId = 9007199254740991ull;  // largest integer a page can count to exactly
inline constexpr std::size_t kMaxCommandLength = 128;

struct Request {
  std::uint64_t id = 0;
  std::string cmd;
  Json args;  // always an object
};

struct WireError {
  std::optional<std::uint64_t> id;  // when it could be read, so the answer still finds its caller
  std::string message;
};

// Exactly the keys id, cmd and args, each of its type. Anything else is an error.
struct ParsedRequest {
  std::optional<Request> request;
  WireError error;  // meaningful when !request
};
ParsedRequest parse_request(std::string_view text);

std::string reply_ok(std::optional<std::uint64_t> id, const Json& value);
std::string reply_error(std::optional<std::uint64_t> id, std::string_view message);
std::string event_message(std::string_view event, std::optional<std::string_view> target, const Json& payload);

// Event names, and the labels of windows pages create: 1 to 128 letters, digits, '-', '/', ':', '_'.
bool valid_event_name(std::string_view name);

}  // namespace tessarune::bridge
