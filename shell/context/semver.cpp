// Semantic versions (semver 2.0.0), parsed strictly.
#include <charconv>
#include <stdexcept>
#include <vector>

#include "context/app_context.hpp"

namespace tessarune::context {
namespace {

[[noreturn]] void fail(std::string_view text, const char* why) {
  throw std::invalid_argument("invalid semantic version \"" + std::string(text) + "\": " + why);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
// An empty string counts as not numeric, which is how parse_number turns down the missing part in
// "1..2".
bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_digit(c)) return false;
  return !s.empty();
}

std::uint64_t parse_number(std::string_view whole, std::string_view part) {
  if (!all_digits(part)) fail(whole, "version numbers must be digits");
  // A lone "0" passes, while "01" is refused.
  if (part.size() > 1 && part[0] == '0') fail(whole, "leading zero in a version number");
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // Only digits get this far, so a failure here means the value exceeds 64 bits, as
  // 18446744073709551616 does.
  if (ec != std::errc() || end != part.data() + part.size()) fail(whole, "version number too large");
  return value;
}

// Returns at least one part, and keeps empty ones: "" gives one empty part and "a." gives "a" and
// "". The callers depend on this to detect missing pieces. The parts are views into the argument's
// storage.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

void check_identifiers(std::string_view whole, std::string_view ids, bool pre) {
  for (auto id : split_dots(ids)) {
    if (id.empty()) fail(whole, "empty identifier");
    for (char c : id)
      if (!is_ident_char(c)) fail(whole, "invalid character in an identifier");
    // Applies to pre-release identifiers only: "1.0.0-01" is refused but "1.0.0+01" is accepted.
    if (pre && all_digits(id) && id.size() > 1 && id[0] == '0')
      fail(whole, "leading zero in a numeric pre-release identifier");
  }
}

// Pre-release precedence: identifiers left to right, numeric below alphanumeric.
int compare_pre(std::string_view a, std::string_view b) {
  // A release ranks above its own pre-releases, so an empty string is the greater one here.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  auto xs = split_dots(a), ys = split_dots(b);
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    bool xn = all_digits(xs[i]), yn = all_digits(ys[i]);
    int c = 0;
    // Without leading zeros, the longer number is the larger, and equal lengths compare correctly
    // as text. "9" sorts below "10", and numbers of any length compare without overflow.
    if (xn && yn)
      c = xs[i].size() != ys[i].size() ? (xs[i].size() < ys[i].size() ? -1 : 1) : xs[i].compare(ys[i]);
    else if (xn != yn)
      c = xn ? -1 : 1;
    else
      c = xs[i].compare(ys[i]);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  // When all shared identifiers are equal, the longer list ranks higher: "alpha" is below
  // "alpha.1".
  return xs.size() == ys.size() ? 0 : (xs.size() < ys.size() ? -1 : 1);
}

}  // namespace

SemVer SemVer::parse(std::string_view text) {
  std::string_view rest = text;
  SemVer v;
  // The build part is cut off first because it may contain hyphens: in "1.0.0+a-b" the '-' does
  // not begin a pre-release.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    v.build = std::string(rest.substr(plus + 1));
    check_identifiers(text, v.build, false);
    rest = rest.substr(0, plus);
  }
  // The first hyphen splits, so "1.0.0-x-y" has the pre-release "x-y".
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    v.pre = std::string(rest.substr(dash + 1));
    check_identifiers(text, v.pre, true);
    rest = rest.substr(0, dash);
  }
  auto core = split_dots(rest);
  if (core.size() != 3) fail(text, "expected major.minor.patch");
  v.major = parse_number(text, core[0]);
  v.minor = parse_number(text, core[1]);
  v.patch = parse_number(text, core[2]);
  return v;
}

std::string SemVer::to_string() const {
  std::string s = std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
  if (!pre.empty()) s += '-' + pre;
  if (!build.empty()) s += '+' + build;
  return s;
}

bool operator<(const SemVer& a, const SemVer& b) {
  if (a.major != b.major) return a.major < b.major;
  if (a.minor != b.minor) return a.minor < b.minor;
  if (a.patch != b.patch) return a.patch < b.patch;
  return compare_pre(a.pre, b.pre) < 0;
}

// Build metadata is ignored, in step with operator<, so "1.0.0+a" equals "1.0.0+b" although
// to_string tells them apart.
bool operator==(const SemVer& a, const SemVer& b) {
  return a.major == b.major && a.minor == b.minor && a.patch == b.patch && a.pre == b.pre;
}

}  // namespace tessarune::context
