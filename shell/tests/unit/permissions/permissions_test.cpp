/*
 * Checks which commands a page may call, judged by the command name, the window label and the page
 * address, and which windows may capture media. The first tests pin the shape of the grant table;
 * the later ones ask one shared authority about long lists of allowed and refused cases. The parts
 * beneath these decisions, glob matching, address scopes and the checks made at construction, have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "context/permissions/local_origin.hpp"
#include "context/permissions/permission_authority.hpp"

using namespace tessarune::context;

namespace {

// Built on first use and shared by the tests, which only ask it questions. The two arguments
// decide which addresses below count: subdomains of the first over https, and the second as
// development host on port 3000.
const PermissionAuthority& authority() {
  static const PermissionAuthority a("tessarune.com", "devbox.local");
  return a;
}

// Builds an address on the local origin. The path must bring its own leading slash, since none is
// added between the two parts.
std::string local(std::string_view path = "/index.html") { return std::string(kLocalOrigin) + std::string(path); }

// Guards the table against unintended changes. The totals fit together: 34 commands with 6 grants
// make 204, and 3 grants for each of the other 85 make 255, which adds up to 459.
TEST(PermissionTable, HasTheResolvedCommandsAndGrants) {
  auto table = permission_table();
  std::size_t grants = 0;
  for (const auto& c : table) grants += c.grants.size();
  EXPECT_EQ(table.size(), 119u);
  EXPECT_EQ(grants, 459u);

  std::map<std::string, int> per_facility;
  std::set<std::string> doubled;
  for (const auto& c : table) {
    std::string key(c.key);
    // The facility is the part before the first dot, so window.show counts for window. The
    // thirteen expected counts add up to the 119 commands checked above.
    per_facility[key.substr(0, key.find('.'))]++;
    // Six grants mean that each of the three kinds of page has two, where the usual number is one.
    if (c.grants.size() == 6) doubled.insert(key);
  }
  std::map<std::string, int> expected{{"app", 8},   {"event", 4},     {"image", 5},    {"menu", 22}, {"notification", 16},
                                      {"opener", 1}, {"path", 8},     {"resources", 1}, {"shell", 1}, {"tray", 11},
                                      {"updater", 4}, {"webview", 6}, {"window", 32}};
  EXPECT_EQ(per_facility, expected);
  EXPECT_EQ(doubled.size(), 34u);
  for (auto key : {"notification.notify", "notification.request_permission", "notification.is_permission_granted",
                   "notification.show", "tray.get_by_id", "tray.set_icon", "tray.set_tooltip", "updater.check",
                   "window.get_all_windows", "window.title", "window.scale_factor", "window.is_visible"})
    EXPECT_TRUE(doubled.count(key)) << key;
  // Commands with a single set of grants, so the doubled set cannot grow to cover them unnoticed.
  for (auto key : {"window.show", "window.set_focus", "window.set_badge_count", "opener.open_url", "shell.open"})
    EXPECT_FALSE(doubled.count(key)) << key;
}

// Keeps the grants uniform: whichever kind of page a grant is for, it names the same two window
// patterns in the same order. The size is asserted first because both entries are then read by
// index.
TEST(PermissionTable, EveryGrantIsMainOrMeetingForEachKindOfPage) {
  for (const auto& c : permission_table()) {
    std::map<ExecutionContext, int> kinds;
    for (const auto& g : c.grants) {
      ASSERT_EQ(g.windows.size(), 2u) << c.key;
      EXPECT_EQ(g.windows[0], "main");
      EXPECT_EQ(g.windows[1], "meeting-*");
      EXPECT_TRUE(g.webviews.empty());
      // Scope 0 stands for no scope. Only opener.open_url refers to scope 1, whose address rules
      // are tested further down.
      EXPECT_EQ(g.scope, c.key == "opener.open_url" ? 1 : 0) << c.key;
      kinds[g.context]++;
    }
    // The grants of a command must be split evenly over the three kinds of page: 3 grants give 1
    // each and 6 give 2 each.
    int each = static_cast<int>(c.grants.size() / 3);
    EXPECT_EQ(kinds[ExecutionContext::local], each) << c.key;
    EXPECT_EQ(kinds[ExecutionContext::product], each) << c.key;
    EXPECT_EQ(kinds[ExecutionContext::dev], each) << c.key;
  }
}

struct Case {
  const char* command;
  const char* label;
  // A std::string and not a pointer, because the addresses on the local origin are put together at
  // run time.
  std::string url;
  bool allowed;
};

// One line per case, also for addresses with control characters or backslashes: test names come from it.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.command << " from " << c.label << " at ";
  // Reading the bytes as unsigned keeps those above 0x7f from becoming negative, which would make
  // them pass the control character test. A newline, value 10, is written as <0a> and a backslash
  // as <5c>.
  for (unsigned char ch : c.url) {
    if (ch < 0x20 || ch == '\\' || ch == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      *os << '<' << hex[ch >> 4] << hex[ch & 15] << '>';
    } else {
      *os << ch;
    }
  }
}

class Check : public ::testing::TestWithParam<Case> {};

// The same label is passed for both label arguments, so these cases do not cover a call where the
// two differ.
TEST_P(Check, Decides) {
  const auto& c = GetParam();
  EXPECT_EQ(authority().check(c.command, c.label, c.label, c.url).allowed, c.allowed)
      << c.command << " from " << c.label << " at " << c.url;
}

// The path, query and fragment make no difference, nor does the case of scheme and host, nor a
// spelled-out port 443. The label meeting- is accepted because the star in the pattern also
// matches nothing. Subdomains of more than one level count as well.
INSTANTIATE_TEST_SUITE_P(
    Allowed, Check,
    ::testing::Values(Case{"window.set_badge_count", "main", local(), true},
                      Case{"window.set_badge_count", "main", local("/deep/route?q=1#x"), true},
                      Case{"window.set_badge_count", "meeting-R42", "https://acme.tessarune.com/meetingroom/R42", true},
                      Case{"window.set_badge_count", "meeting-", "https://acme.tessarune.com/", true},
                      Case{"window.get_all_windows", "main", "https://a.b.tessarune.com/x/y", true},
                      Case{"window.get_all_windows", "main", "HTTPS://ACME.Tessarune.COM/", true},
                      Case{"window.get_all_windows", "main", "https://acme.tessarune.com:443/", true},
                      Case{"window.get_all_windows", "main", "https://acme.tessarune.com", true},
                      Case{"notification.notify", "main", "https://devbox.local:3000/", true},
                      Case{"opener.open_url", "meeting-x", "https://devbox.local:3000/any/path", true},
                      Case{"resources.close", "main", local(), true}));

// Most cases change one thing in a request that would otherwise pass. Labels and commands are
// compared with their case, unlike hosts. The bare product domain is refused, since a subdomain is
// required, and so is any address with a user part, whatever the text before the @ looks like.
INSTANTIATE_TEST_SUITE_P(
    Refused, Check,
    ::testing::Values(
        // Commands outside the set.
        Case{"window.hide", "main", local(), false}, Case{"window.close", "main", local(), false},
        Case{"window.set_title", "main", local(), false}, Case{"Window.show", "main", local(), false},
        Case{"window.show ", "main", local(), false}, Case{"", "main", local(), false},
        // Labels.
        Case{"window.show", "window-1712345678901-a3f9c", local(), false},
        Case{"window.show", "Main", local(), false}, Case{"window.show", "main2", local(), false},
        Case{"window.show", "xmeeting-R", local(), false}, Case{"window.show", "meeting", local(), false},
        Case{"window.show", "", local(), false},
        // Other hosts and address tricks.
        Case{"window.show", "main", "https://evil.example/", false},
        Case{"window.show", "main", "https://evil.example/x.tessarune.com/", false},
        Case{"window.show", "main", "https://evil.example/?u=https://a.tessarune.com/", false},
        Case{"window.show", "main", "https://tessarune.com@evil.example/", false},
        Case{"window.show", "main", "https://a.tessarune.com@evil.example/", false},
        Case{"window.show", "main", "https://a.tessarune.com:pw@evil.example/", false},
        Case{"window.show", "main", "https://eviltessarune.com/", false},
        Case{"window.show", "main", "https://tessarune.com/", false},
        Case{"window.show", "main", "https://a.tessarune.com.evil.example/", false},
        Case{"window.show", "main", "https://a.tessarune.com./", false},
        Case{"window.show", "main", "https://evil.example%2f.tessarune.com/", false},
        Case{"window.show", "main", "https://evil.example%2F.tessarune.com/", false},
        Case{"window.show", "main", "https://a..tessarune.com/", false},
        Case{"window.show", "main", "http://acme.tessarune.com/", false},
        Case{"window.show", "main", "wss://acme.tessarune.com/", false},
        Case{"window.show", "main", "https:/acme.tessarune.com/", false},
        Case{"window.show", "main", "acme.tessarune.com/", false},
        Case{"window.show", "main", "about:blank", false}, Case{"window.show", "main", "", false},
        Case{"window.show", "main", "file:///index.html", false},
        // What a browser reads differently from a URI parser: a backslash is a slash to it, tabs and
        // newlines vanish and spaces around the address are trimmed. Refused before parsing.
        Case{"window.show", "main", "https://evil.example\\@acme.tessarune.com/", false},
        Case{"window.show", "main", "https://acme.tessarune.com/a\\b", false},
        Case{"window.show", "main", "https://acme.tessarune.com\\", false},
        Case{"window.show", "main", "https://evil.example\t@acme.tessarune.com/", false},
        Case{"window.show", "main", "https://evil.example\n@acme.tessarune.com/", false},
        Case{"window.show", "main", "https://acme.tessarune.com/\r", false},
        Case{"window.show", "main", "https://acme.tessarune.com/\t", false},
        Case{"window.show", "main", "https://acme.tessarune.com/ ", false},
        Case{"window.show", "main", " https://acme.tessarune.com/", false},
        Case{"window.show", "main", "\x01https://acme.tessarune.com/", false},
        Case{"window.show", "main", "tessarune://localhost/index.html\n", false},
        // Ports.
        Case{"window.show", "main", "https://acme.tessarune.com:8443/", false},
        Case{"window.show", "main", "https://devbox.local/", false},
        Case{"window.show", "main", "https://devbox.local:3001/", false},
        Case{"window.show", "main", "https://devbox.local:30000/", false},
        Case{"window.show", "main", "http://devbox.local:3000/", false},
        Case{"window.show", "main", "https://x.devbox.local:3000/", false},
        Case{"window.show", "main", "https://devbox.local.evil.example:3000/", false},
        // Not the local origin.
        Case{"window.show", "main", "tessarune://evil/index.html", false},
        Case{"window.show", "main", "tessarune://localhost:1/index.html", false},
        Case{"window.show", "main", "https://localhost/index.html", false}));

struct MediaCase {
  const char* label;
  std::string url;
  bool allowed;
};

// Googletest finds this overload by the type of the argument and uses it to describe a case.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.label << " at " << c.url; }

class Media : public ::testing::TestWithParam<MediaCase> {};

// No command is involved: the label and the page address decide alone. Both have to fit, so a
// meeting window loses the permission when it moves to another site, and a window with another
// label does not gain it on a product page.
TEST_P(Media, OnlyMainAndMeetingWindowsOnTheProductsPages) {
  const auto& c = GetParam();
  EXPECT_EQ(authority().may_capture_media(c.label, c.url), c.allowed) << c.label << " at " << c.url;
}

// The labels follow the same rule as the command grants, main exactly or the meeting- prefix, with
// the case respected. An empty address and about:blank are refused for both kinds of window.
INSTANTIATE_TEST_SUITE_P(
    Cases, Media,
    ::testing::Values(MediaCase{"meeting-R42", "https://acme.tessarune.com/meetingroom/R42", true},
                      MediaCase{"meeting-R42", local("/meetingroom/R42"), true},
                      MediaCase{"meeting-R42", "https://devbox.local:3000/meetingroom/R42", true},
                      // The main window records stories and dictation on the same pages.
                      MediaCase{"main", "https://acme.tessarune.com/chats/P1", true},
                      MediaCase{"main", local("/chats/P1"), true},
                      MediaCase{"main", "https://devbox.local:3000/", true},
                      MediaCase{"main", "https://evil.example/", false},
                      MediaCase{"main", "https://acme.tessarune.com.evil.example/", false},
                      MediaCase{"main", "about:blank", false},
                      MediaCase{"main", "", false},
                      // Windows of other labels.
                      MediaCase{"mainx", "https://acme.tessarune.com/", false},
                      MediaCase{"Main", "https://acme.tessarune.com/", false},
                      MediaCase{"window-1712345678901-a3f9c", "https://acme.tessarune.com/", false},
                      MediaCase{"xmeeting-R", "https://acme.tessarune.com/", false},
                      MediaCase{"Meeting-R", "https://acme.tessarune.com/", false},
                      // A meeting window that went somewhere else.
                      MediaCase{"meeting-R42", "https://evil.example/meetingroom/R42", false},
                      MediaCase{"meeting-R42", "https://tessarune.com@evil.example/", false},
                      MediaCase{"meeting-R42", "http://acme.tessarune.com/", false},
                      MediaCase{"meeting-R42", "about:blank", false},
                      MediaCase{"meeting-R42", "", false}));

TEST(Check, LocalOriginIsTheSharedConstant) {
  EXPECT_EQ(kLocalOrigin, std::string(kLocalScheme) + "://" + std::string(kLocalHost));
  // An address is classified as a set of page kinds. The local origin must be in the local kind
  // and not also in the product kind, or it would pick up grants meant for other pages.
  EXPECT_TRUE(authority().classify(local()).in(ExecutionContext::local));
  EXPECT_FALSE(authority().classify(local()).in(ExecutionContext::product));
}

// The decision converts to true when the command is allowed, and its scope pointer is null when
// the grant carries none. A caller therefore has to test the pointer before using it, as the
// assertion does here.
TEST(Check, OpenUrlCarriesItsScopeAndOthersNone) {
  auto d = authority().check("opener.open_url", "main", "main", local());
  ASSERT_TRUE(d);
  ASSERT_NE(d.scope, nullptr);
  EXPECT_EQ(d.scope->number, 1);
  auto other = authority().check("shell.open", "main", "main", local());
  ASSERT_TRUE(other);
  EXPECT_EQ(other.scope, nullptr);
}

// The name goes into the message unchanged. The trailing space of the second name is kept, which
// gives two spaces before the word not.
TEST(Check, RefusalNamesTheCommandAsGiven) {
  EXPECT_EQ(PermissionAuthority::refusal("window.hide"), "Command window.hide not allowed by ACL");
  EXPECT_EQ(PermissionAuthority::refusal("Window.Hide "), "Command Window.Hide  not allowed by ACL");
}

TEST(Scope, OpenUrlOpensWebAndMailOnly) {
  const Scope* s = permission_scope(1);
  ASSERT_NE(s, nullptr);
  struct {
    const char* url;
    bool ok;
  } cases[] = {{"https://example.org/a?b", true}, {"http://example.org", true},  {"mailto:someone@example.org", true},
               {"https://", true},               {"tel:+4912345", false},      {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},   {"data:text/html,x", false}, {"HTTPS://example.org", false},
               {"ftp://example.org", false},     {" https://example.org", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(s->permits(c.url), c.ok) << c.url;
  // A number without a scope gives null and not an empty scope.
  EXPECT_EQ(permission_scope(2), nullptr);
}

// The pattern has to cover the whole text. In aXXbYYc the stars take XX and YY; in aXXbYY nothing
// is left to match the final c, so it fails. A star in the text is an ordinary character, and a
// question mark in the pattern matches only itself.
TEST(Glob, StarIsAnyRunAndNothingElseIsSpecial) {
  EXPECT_TRUE(glob_match("meeting-*", "meeting-"));
  EXPECT_TRUE(glob_match("meeting-*", "meeting-a*b"));
  EXPECT_FALSE(glob_match("meeting-*", "meeting"));
  EXPECT_TRUE(glob_match("a*b*c", "aXXbYYc"));
  EXPECT_FALSE(glob_match("a*b*c", "aXXbYY"));
  EXPECT_FALSE(glob_match("a?c", "abc"));
  EXPECT_TRUE(glob_match("*", ""));
  EXPECT_FALSE(glob_match("", "x"));
}

// Bad settings throw from the constructor, so an authority with an unusable domain or host cannot
// exist.
TEST(Settings, BadDomainOrHostIsRefusedAtConstruction) {
  EXPECT_THROW(PermissionAuthority("", "localhost"), std::invalid_argument);
  EXPECT_THROW(PermissionAuthority("tessa rune.com", "localhost"), std::invalid_argument);
  EXPECT_THROW(PermissionAuthority("tessarune.com", "local/host"), std::invalid_argument);
  // A second authority with other settings shows that the domain and the development host come
  // from the arguments: the product domain used elsewhere is refused here. Port 3000 is still the
  // one accepted for the development host.
  PermissionAuthority other("example.net", "127.0.0.1");
  EXPECT_TRUE(other.check("window.show", "main", "main", "https://x.example.net/").allowed);
  EXPECT_TRUE(other.check("window.show", "main", "main", "https://127.0.0.1:3000/").allowed);
  EXPECT_FALSE(other.check("window.show", "main", "main", "https://x.tessarune.com/").allowed);
}

}  // namespace
