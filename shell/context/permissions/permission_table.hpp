// The compiled-in shell-command permission set: which commands pages may call,
// from which windows and from which kinds of page.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tessarune::context {

// Where the calling page came from. Remote kinds stand for URL patterns that the
// authority builds from the deployment settings.
enum class ExecutionContext : std::uint8_t {
  local,    // served by the shell's own origin
  product,  // "https://*.<product domain>/*"
  dev,      // "https://<development host>:3000/*"
};

struct Grant {
  std::span<const std::string_view> windows;   // window-label patterns, '*' = any run
  std::span<const std::string_view> webviews;  // web-view-label patterns
  ExecutionContext context;
  int scope = 0;  // 0: none
};

struct Command {
  std::string_view key;  // "<facility>.<command>"
  std::span<const Grant> grants;
};

// URL allow/deny lists handed to a command whose grant names them.
struct Scope {
  int number = 0;
  std::span<const std::string_view> allow;
  std::span<const std::string_view> deny;
  // '*' stands for any run of characters; at least one allow entry and no deny entry.
  bool permits(std::string_view url) const;
};

// Sorted by key.
std::span<const Command> permission_table();
// Scope by number, or nullptr.
const Scope* permission_scope(int number);

// Whole-string glob where only '*' is special.
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace tessarune::context
