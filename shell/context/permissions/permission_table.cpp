/*
 * Builds the list of permitted commands entirely at compile time and gives the authority two
 * lookups into it: the sorted command table and the scopes that grants refer to by number.
 * Commands are written grouped by facility, copied into key order, and checked for repeated keys
 * before the program can build. A check binary-searches the table, walks the command's grants,
 * tests labels with the glob matcher, and fetches the scope of the grant that matched. The data is
 * constant with static lifetime, so the spans and pointers handed out stay valid and need no
 * locking.
 */
#include "context/permissions/permission_table.hpp"

#include <algorithm>
#include <array>

namespace tessarune::context {
namespace {

using std::string_view_literals::operator""sv;

// "main" has no star and matches only itself, while "meeting-*" matches "meeting-7" and also a
// bare "meeting-", since a star may stand for nothing.
constexpr std::array<std::string_view, 2> kWindows{"main"sv, "meeting-*"sv};
// With no web-view patterns, the web-view label cannot satisfy a grant by itself; the window label
// has to match.
constexpr std::span<const std::string_view> kNoWebviews{};

// The grant holds spans rather than copies, so the arrays it names must have static storage. Scope
// 0 makes the authority return a null scope with its decision.
constexpr Grant grant(ExecutionContext c, int scope = 0) { return Grant{kWindows, kNoWebviews, c, scope}; }

// Every allowed command gets all three kinds of page.
constexpr std::array<Grant, 3> kOnce{grant(ExecutionContext::local), grant(ExecutionContext::product),
                                     grant(ExecutionContext::dev)};
// Commands reached through two permissions when the set was resolved carry each grant twice.
// The duplicates change no decision; they are kept so the set stays the one that was resolved.
constexpr std::array<Grant, 6> kTwice{grant(ExecutionContext::local), grant(ExecutionContext::product),
                                      grant(ExecutionContext::dev),   grant(ExecutionContext::local),
                                      grant(ExecutionContext::product), grant(ExecutionContext::dev)};
// The 1 must equal the number of an entry in kScopes. A number without an entry would look up as
// nullptr, which a caller cannot tell from a grant that has no scope.
constexpr std::array<Grant, 3> kOpenUrl{grant(ExecutionContext::local, 1), grant(ExecutionContext::product, 1),
                                        grant(ExecutionContext::dev, 1)};

// Keys and grants are stored as views, so pass string literals; a temporary string would leave the
// table with a dangling key.
constexpr Command once(std::string_view key) { return Command{key, kOnce}; }
// The authority stops at the first grant that matches, so the second set of three is reached only
// when the first set has failed, and then fails as well.
constexpr Command twice(std::string_view key) { return Command{key, kTwice}; }

// Written by facility; sorted once below.
constexpr std::array kCommands{
    // app
    once("app.bundle_type"), once("app.default_window_icon"), once("app.identifier"), once("app.name"),
    once("app.register_listener"), once("app.remove_listener"), once("app.version"), once("app.shell_version"),
    // event
    once("event.emit"), once("event.emit_to"), once("event.listen"), once("event.unlisten"),
    // image
    once("image.from_bytes"), once("image.from_path"), once("image.new"), once("image.rgba"), once("image.size"),
    // menu
    once("menu.append"), once("menu.create_default"), once("menu.get"), once("menu.insert"),
    once("menu.is_checked"), once("menu.is_enabled"), once("menu.items"), once("menu.new"), once("menu.popup"),
    once("menu.prepend"), once("menu.remove"), once("menu.remove_at"), once("menu.set_accelerator"),
    once("menu.set_as_app_menu"), once("menu.set_as_help_menu_for_nsapp"), once("menu.set_as_window_menu"),
    once("menu.set_as_windows_menu_for_nsapp"), once("menu.set_checked"), once("menu.set_enabled"),
    once("menu.set_icon"), once("menu.set_text"), once("menu.text"),
    // notification
    once("notification.batch"), once("notification.cancel"), once("notification.check_permissions"),
    once("notification.create_channel"), once("notification.delete_channel"), once("notification.get_active"),
    once("notification.get_pending"), once("notification.list_channels"), once("notification.permission_state"),
    once("notification.register_action_types"), once("notification.register_listener"),
    once("notification.remove_active"), twice("notification.is_permission_granted"), twice("notification.notify"),
    twice("notification.request_permission"), twice("notification.show"),
    // opener
    Command{"opener.open_url", kOpenUrl},
    // path
    once("path.basename"), once("path.dirname"), once("path.extname"), once("path.is_absolute"), once("path.join"),
    once("path.normalize"), once("path.resolve"), once("path.resolve_directory"),
    // resources
    once("resources.close"),
    // shell
    once("shell.open"),
    // tray
    once("tray.new"), once("tray.remove_by_id"), once("tray.set_icon_as_template"), once("tray.set_menu"),
    once("tray.set_show_menu_on_left_click"), once("tray.set_temp_dir_path"), once("tray.set_title"),
    once("tray.set_visible"), twice("tray.get_by_id"), twice("tray.set_icon"), twice("tray.set_tooltip"),
    // updater
    once("updater.download"), once("updater.download_and_install"), once("updater.install"), twice("updater.check"),
    // webview
    once("webview.create_webview"), once("webview.create_webview_window"), once("webview.get_all_webviews"),
    once("webview.internal_toggle_devtools"), once("webview.webview_position"), once("webview.webview_size"),
    // window
    once("window.create"), once("window.set_badge_count"), once("window.set_badge_label"),
    once("window.set_overlay_icon"), once("window.show"), once("window.set_focus"),
    twice("window.available_monitors"), twice("window.current_monitor"), twice("window.cursor_position"),
    twice("window.get_all_windows"), twice("window.inner_position"), twice("window.inner_size"),
    twice("window.internal_toggle_maximize"), twice("window.is_always_on_top"), twice("window.is_closable"),
    twice("window.is_decorated"), twice("window.is_enabled"), twice("window.is_focused"),
    twice("window.is_fullscreen"), twice("window.is_maximizable"), twice("window.is_maximized"),
    twice("window.is_minimizable"), twice("window.is_minimized"), twice("window.is_resizable"),
    twice("window.is_visible"), twice("window.monitor_from_point"), twice("window.outer_position"),
    twice("window.outer_size"), twice("window.primary_monitor"), twice("window.scale_factor"),
    twice("window.theme"), twice("window.title"),
};

// Sorts a copy, because the constexpr source array cannot be changed. The order is plain byte
// order, the same `<` on keys that the authority's binary search uses; a different comparison here
// would make that search miss commands that are present. A key that is a prefix of another comes
// first, as "updater.download" does before "updater.download_and_install".
constexpr auto sorted_commands() {
  auto out = kCommands;
  std::sort(out.begin(), out.end(), [](const Command& a, const Command& b) { return a.key < b.key; });
  return out;
}
constexpr auto kSorted = sorted_commands();

// Comparing neighbours is enough because sorting has put equal keys side by side.
constexpr bool unique_keys() {
  for (std::size_t i = 1; i < kSorted.size(); ++i)
    if (kSorted[i - 1].key == kSorted[i].key) return false;
  return true;
}
// The lookup lands on the first of several equal keys, so the grants of a second entry would be
// silently ignored. Failing the build exposes the clash instead.
static_assert(unique_keys(), "a command key is listed twice");

// The mail pattern has no slashes because such addresses have no authority part. Matching is
// case-sensitive and covers the whole string.
constexpr std::array<std::string_view, 3> kOpenUrlAllow{"https://*"sv, "http://*"sv, "mailto:*"sv};
constexpr std::span<const std::string_view> kNoDeny{};
constexpr std::array<Scope, 1> kScopes{Scope{1, kOpenUrlAllow, kNoDeny}};

}  // namespace

std::span<const Command> permission_table() { return kSorted; }

// A linear search by the stored number, not by array position, so entries may be reordered freely.
// The pointer refers to static data and must not be freed.
const Scope* permission_scope(int number) {
  for (const auto& s : kScopes)
    if (s.number == number) return &s;
  return nullptr;
}

// `star` remembers the latest star and `mark` the text position where its run currently ends. On a
// mismatch the run grows by one character and matching resumes just after the star. For "*a"
// against "aba", the star first takes nothing and 'a' matches, but text remains; the run grows to
// "a", then to "ab", and the final 'a' completes the match.
bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with single-star backtracking: linear in practice, no recursion.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    // The star is tested before literal equality, so a '*' in the text cannot use up the pattern's
    // star as an ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Only the latest star is revisited: whatever an earlier star could still absorb, the later
      // one can absorb too.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Leftover pattern other than stars means the text ended too early, so "main" does not match
  // "mai".
  return p == pattern.size();
}

// Deny entries are tried first and so win over any allow entry. With an empty allow list nothing
// is permitted.
bool Scope::permits(std::string_view url) const {
  for (auto d : deny)
    if (glob_match(d, url)) return false;
  for (auto a : allow)
    if (glob_match(a, url)) return true;
  return false;
}

}  // namespace tessarune::context
