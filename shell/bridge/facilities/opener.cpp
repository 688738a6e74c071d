/*
 * Hands addresses from pages to the launcher service through two commands with different rules:
 * opener.open_url asks the scope of the grant that allowed the call, while shell.open applies the
 * fixed test in shell_open_allowed. Both decide before calling launch, which tests no address
 * itself and turns a missing launcher or a failed launch into a CommandError.
 */
#include "bridge/dispatcher.hpp"
#include "bridge/facilities/facilities.hpp"

namespace tessarune::bridge {
namespace {

void launch(CallContext& call, const std::string& address) {
  if (!call.services.launcher) throw CommandError("Opening addresses is not available");
  std::string error;
  if (!call.services.launcher->launch(address, error)) throw CommandError("Failed to open " + address + ": " + error);
}

bool is_word(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

bool shell_open_allowed(std::string_view address) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
    // The comparison is case-sensitive, and no listed prefix begins another, so the first match
    // can decide. "tel:12" passes, "tel:1" is too short, and "mailto:@ab" lacks the word
    // character.
    if (!address.starts_with(prefix)) continue;
    auto rest = address.substr(prefix.size());
    // A word character, then at least one more character (not a line break).
    return rest.size() >= 2 && is_word(rest[0]) && rest[1] != '\n';
  }
  return false;
}

void register_opener(Dispatcher& d) {
  d.add_sync("opener.open_url", [](CallContext& call, const Args& args) -> Json {
    args.only({"url"});
    const auto& url = args.string("url");
    // The grant's scope decides; a grant without one opens nothing.
    if (!call.scope || !call.scope->permits(url)) throw CommandError("Not allowed to open url " + url);
    launch(call, url);
    return nullptr;
  });
}

void register_shell(Dispatcher& d) {
  d.add_sync("shell.open", [](CallContext& call, const Args& args) -> Json {
    args.only({"path"});
    const auto& path = args.string("path");
    if (!shell_open_allowed(path)) throw CommandError("Not allowed to open path " + path);
    launch(call, path);
    return nullptr;
  });
}

}  // namespace tessarune::bridge
