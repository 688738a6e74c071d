// Strict access to a command's arguments: unknown keys and wrong types are errors
// naming the argument, so a page learns exactly what it got wrong.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json.hpp"

namespace tessarune::bridge {

// A failure that the page sees as the error text, unchanged.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Args {
 public:
  Args(std::string_view command, const Json& args) : command_(command), args_(args) {}

  // Refuses any key not listed.
  const Args& only(std::initializer_list<std::string_view> allowed) const;

  const std::string& string(std::string_view key) const;
  std::optional<std::string> optional_string(std::string_view key) const;  // absent or null: nullopt
  std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optional_integer(std::string_view key, std::int64_t min, std::int64_t max) const;
  bool boolean(std::string_view key) const;
  std::vector<std::uint8_t> bytes(std::string_view key) const;  // {"$b64": ...}
  const Json* find(std::string_view key) const;                 // any type, or nullptr
  const Json& json() const { return args_; }

  [[noreturn]] void invalid(std::string_view key, std::string_view what) const;

 private:
  const Json& required(std::string_view key) const;
  std::string_view command_;
  const Json& args_;
};

}  // namespace tessarune::bridge
