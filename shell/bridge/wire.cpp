/*
 * Turns request text into a checked Request or an error, and builds the reply and event texts that
 * go back. A request passes from JSON parsing through the id to the command and arguments, and the
 * first failed check ends it. Failures travel as values, with the id once it is known, so the
 * caller can pass them to reply_error.
 */
#include "bridge/wire.hpp"

namespace tessarune::bridge {
namespace {

// A number held as floating point is refused, so 17 is an id and 17.5 is not. The second branch
// takes integers held as signed, provided they are not negative.
std::optional<std::uint64_t> read_id(const Json& v) {
  if (v.is_number_unsigned() && v.get<std::uint64_t>() <= kMaxId) return v.get<std::uint64_t>();
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && static_cast<std::uint64_t>(v.get<std::int64_t>()) <= kMaxId)
    return static_cast<std::uint64_t>(v.get<std::int64_t>());
  return std::nullopt;
}

ParsedRequest fail(std::optional<std::uint64_t> id, std::string message) {
  return ParsedRequest{std::nullopt, WireError{id, "Invalid request: " + std::move(message)}};
}

}  // namespace

ParsedRequest parse_request(std::string_view text) {
  std::string error;
  auto parsed = parse_json(text, error);
  if (!parsed) return fail(std::nullopt, error);
  Json& msg = *parsed;
  if (!msg.is_object()) return fail(std::nullopt, "not an object");

  // The id is read before the other keys are checked, so each later failure can carry it back to
  // the waiting call.
  std::optional<std::uint64_t> id;
  if (auto it = msg.find("id"); it != msg.end()) {
    id = read_id(*it);
    if (!id) return fail(std::nullopt, "`id` must be a whole number from 0 to 2^53-1");
  } else {
    return fail(std::nullopt, "missing `id`");
  }
  for (auto it = msg.begin(); it != msg.end(); ++it)
    if (it.key() != "id" && it.key() != "cmd" && it.key() != "args") return fail(id, "unknown key `" + it.key() + "`");

  auto cmd = msg.find("cmd");
  if (cmd == msg.end()) return fail(id, "missing `cmd`");
  if (!cmd->is_string()) return fail(id, "`cmd` must be a string");
  const auto& name = cmd->get_ref<const std::string&>();
  if (name.empty() || name.size() > kMaxCommandLength)
    return fail(id, "`cmd` must have 1 to " + std::to_string(kMaxCommandLength) + " characters");

  auto args = msg.find("args");
  if (args == msg.end()) return fail(id, "missing `args`");
  if (!args->is_object()) return fail(id, "`args` must be an object");

  // The name is copied, while the arguments are moved out of the parsed message, which is
  // discarded on return.
  return ParsedRequest{Request{*id, name, std::move(*args)}, {}};
}

// Without an id the key is still written, as null, so replies keep one shape.
std::string reply_ok(std::optional<std::uint64_t> id, const Json& value) {
  Json out = Json::object();
  out["id"] = id ? Json(*id) : Json(nullptr);
  out["ok"] = true;
  out["value"] = value;
  return to_text(out);
}

std::string reply_error(std::optional<std::uint64_t> id, std::string_view message) {
  Json out = Json::object();
  out["id"] = id ? Json(*id) : Json(nullptr);
  out["ok"] = false;
  out["error"] = std::string(message);
  return to_text(out);
}

std::string event_message(std::string_view event, std::optional<std::string_view> target, const Json& payload) {
  Json out = Json::object();
  out["event"] = std::string(event);
  out["target"] = target ? Json(std::string(*target)) : Json(nullptr);
  out["payload"] = payload;
  return to_text(out);
}

// Only ASCII passes: each byte of a multi-byte UTF-8 character falls outside these ranges. The
// length limit is inclusive, so 128 bytes pass and 129 fail.
bool valid_event_name(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
              c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace tessarune::bridge
