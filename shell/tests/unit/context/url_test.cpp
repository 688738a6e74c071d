/*
 * Checks that Url::parse splits an absolute address into its parts and rewrites its text in one
 * normal form, and that it throws std::invalid_argument for everything in a list of malformed
 * addresses. The accepted cases compare the rewritten text as well as the parts, so a change in
 * either shows up.
 */
#include <gtest/gtest.h>

#include "context/app_context.hpp"

using tessarune::context::Url;

namespace {

struct Valid {
  const char* text;
  // Scheme and host become lower case, a missing path becomes a slash and a default port is
  // dropped. Escapes such as %20 stay as they were written.
  const char* normalised;
  const char* scheme;
  const char* host;
  // The value -1 means no explicit port. It is also expected for https with :443, whose port
  // disappears from the normalised text too.
  int port;
  const char* path;
  const char* query;
};

TEST(Url, ParsesAndNormalises) {
  const Valid cases[] = {
      {"https://app.tessarune.com/", "https://app.tessarune.com/", "https", "app.tessarune.com", -1, "/", ""},
      {"HTTPS://App.Tessarune.COM", "https://app.tessarune.com/", "https", "app.tessarune.com", -1, "/", ""},
      {"https://localhost:3000/", "https://localhost:3000/", "https", "localhost", 3000, "/", ""},
      {"https://h.example:443/x", "https://h.example/x", "https", "h.example", -1, "/x", ""},
      {"http://127.0.0.1:8080/a/b?x=1&y=%20", "http://127.0.0.1:8080/a/b?x=1&y=%20", "http", "127.0.0.1", 8080,
       "/a/b", "x=1&y=%20"},
      {"https://[::1]:3000/", "https://[::1]:3000/", "https", "[::1]", 3000, "/", ""},
      {"tessarune://localhost/index.html", "tessarune://localhost/index.html", "tessarune", "localhost", -1,
       "/index.html", ""},
      {"https://app.tessarune.com/update-metadata.json",
       "https://app.tessarune.com/update-metadata.json", "https", "app.tessarune.com", -1,
       "/update-metadata.json", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Url u = Url::parse(c.text);
    EXPECT_EQ(u.text, c.normalised);
    EXPECT_EQ(u.scheme, c.scheme);
    EXPECT_EQ(u.host, c.host);
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(u.path, c.path);
    EXPECT_EQ(u.query, c.query);
  }
  // The table has no fragment column, so the fragment is checked here, both as a part and as kept
  // in the text.
  Url f = Url::parse("https://h.example/p#section-2");
  EXPECT_EQ(f.fragment, "section-2");
  EXPECT_EQ(f.text, "https://h.example/p#section-2");
}

TEST(Url, RejectsWhatIsNotAnAbsoluteUrl) {
  for (const char* text :
       {"", "app.tessarune.com", "/index.html", "https:", "https:/x", "https://", "https:///path",
        "https://host:/", "https://host:99999/", "https://host:12a/", "https://host:-1/",
        "https://user:pw@host/", "https://user@host/", "https://ho st/", "https://host/pa th", "https://host/%zz",
        "https://host/%2", "https://host/?q=%", "https://-host/", "https://host-/", "https://a..b/", "https://.a/",
        "https://a./", "1https://x/", "ht tp://x/", "https://h\xc3\xa9llo/", "https://host/\x01",
        "https://host/#frag ment", "https://host/\\x", "https://host_name/", "https://[zz::1]/", "https://[::1/",
        "https://host/<script>"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Url::parse(text), std::invalid_argument);
  }
  // The 13 characters of the address plus the NUL make 14, so the parser really receives the NUL.
  EXPECT_THROW(Url::parse(std::string_view("https://host/\0", 14)), std::invalid_argument);
  // A DNS label may have at most 63 characters; this one has 64.
  EXPECT_THROW(Url::parse("https://" + std::string(64, 'a') + ".com/"), std::invalid_argument);
}

}  // namespace
