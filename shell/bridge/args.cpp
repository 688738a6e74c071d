/*
 * Turns a JSON object of arguments into checked C++ values, or throws CommandError with the
 * command and the argument named. The typed getters look keys up through find, directly or by way
 * of required, and send failures to invalid, which does not return, so the code after a failed
 * test can rely on that test. Args only borrows the command name and the JSON, so both must
 * outlive it.
 */
#include "bridge/args.hpp"

namespace tessarune::bridge {

void Args::invalid(std::string_view key, std::string_view what) const {
  std::string msg = "Invalid args for command ";
  msg.append(command_).append(": `").append(key).append("` ").append(what);
  throw CommandError(msg);
}

const Args& Args::only(std::initializer_list<std::string_view> allowed) const {
  for (auto it = args_.begin(); it != args_.end(); ++it) {
    bool known = false;
    for (auto k : allowed) known = known || it.key() == k;
    if (!known) invalid(it.key(), "is not an argument of this command");
  }
  return *this;
}

const Json* Args::find(std::string_view key) const {
  auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

const Json& Args::required(std::string_view key) const {
  const Json* v = find(key);
  if (!v) invalid(key, "is missing");
  return *v;
}

// The result refers to the string inside the JSON and is valid only as long as the arguments are.
const std::string& Args::string(std::string_view key) const {
  const Json& v = required(key);
  if (!v.is_string()) invalid(key, "must be a string");
  return v.get_ref<const std::string&>();
}

std::optional<std::string> Args::optional_string(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) invalid(key, "must be a string");
  return v->get<std::string>();
}

std::int64_t Args::integer(std::string_view key, std::int64_t min, std::int64_t max) const {
  const Json& v = required(key);
  std::int64_t n;
  // This test has to come first, since is_number_integer is also true for unsigned values.
  // Comparing as unsigned keeps 18446744073709551615 from becoming -1 in the cast and passing a
  // range that allows -1.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max)) invalid(key, "is out of range");
    n = static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
  } else {
    invalid(key, "must be a whole number");
  }
  if (n < min || n > max) invalid(key, "is out of range");
  return n;
}

std::optional<std::int64_t> Args::optional_integer(std::string_view key, std::int64_t min, std::int64_t max) const {
  const Json* v = find(key);
  // Null is caught here because integer would refuse it as not a whole number.
  if (!v || v->is_null()) return std::nullopt;
  return integer(key, min, max);
}

bool Args::boolean(std::string_view key) const {
  const Json& v = required(key);
  if (!v.is_boolean()) invalid(key, "must be true or false");
  return v.get<bool>();
}

std::vector<std::uint8_t> Args::bytes(std::string_view key) const {
  auto out = bytes_from(required(key));
  if (!out) invalid(key, "must be bytes ({\"$b64\": base64})");
  return std::move(*out);
}

}  // namespace tessarune::bridge
