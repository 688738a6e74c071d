/*
 * Checks how a request path is turned into a key of the packed file table and how the stored bytes
 * come back. A path is decoded and tried against a few candidate keys, and one that matches none
 * falls back to "/index.html", so even malformed input ends at a key of the table. serve follows
 * that rule, while lookup takes an exact key and has no fallback. Most tests use the shared
 * fixture table. The last one builds small broken tables, for which the request must fail and not
 * return wrong bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "fixture_table.hpp"

namespace ctx = tessarune::context;
using tessarune::test::fixture_table;

namespace {

struct Case {
  std::string request;
  std::string key;
};

// Makes a request readable in a failure message: bytes outside printable ASCII become escapes such
// as \xc3, and the text is cut after 80 bytes because some requests below are very long. The loop
// variable is unsigned so that bytes from 0x80 up do not turn negative.
std::string printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 80)) {
    if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return s.size() > 80 ? out + "..." : out;
}

TEST(Resolver, ResolvesByTheCandidateRule) {
  // The candidates are the path itself, the path with ".html", then the path with "/index.html".
  // For "/privacy" the first two are not in the table and the third is. The query and fragment are
  // cut off beforehand, and escapes are decoded.
  const Case cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"//", "/index.html"},
      {"/index.html", "/index.html"},
      {"/index", "/index.html"},                 // second candidate
      {"/about", "/about.html"},                 // second candidate
      {"/privacy", "/privacy/index.html"},       // third candidate
      {"/privacy/", "/privacy/index.html"},      // one trailing "/" removed
      {"privacy", "/privacy/index.html"},        // no leading "/"
      {"/chats/x", "/index.html"},               // client-side route
      {"/meetingroom/65f0c0ffee", "/index.html"},
      {"/assets/index-3f9a1c2e.js", "/assets/index-3f9a1c2e.js"},
      {"/assets/index-3f9a1c2e.js?v=2#top", "/assets/index-3f9a1c2e.js"},
      {"/sw.js", "/sw.js"},
      {"/sounds/notification.mp3", "/sounds/notification.mp3"},
      {"/.well-known/apple-app-site-association", "/.well-known/apple-app-site-association"},
      {"/images/with%20space.svg", "/images/with space.svg"},  // decoded before the lookup
      {"/images/caf%C3%A9.svg", "/images/caf\xC3\xA9.svg"},
      {"/images/caf%c3%a9.svg", "/images/caf\xC3\xA9.svg"},
      {"/images/caf\xC3\xA9.svg", "/images/caf\xC3\xA9.svg"},
      {"/%70rivacy", "/privacy/index.html"},
      {"/images/caf%E9.svg", "/index.html"},     // Latin-1 escape: invalid UTF-8, no such key
      {"/images/with+space.svg", "/index.html"}, // '+' is not a space in a path
      {"/privacy//", "/index.html"},             // only one trailing "/" is removed
      {"/PRIVACY", "/index.html"},               // keys are exact
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(printable(c.request));
    EXPECT_EQ(ctx::resolve_request_path(fixture_table(), c.request), c.key);
  }
}

TEST(Resolver, ServesDecompressedBytesWithContentType) {
  auto served = fixture_table().serve("/assets/index-3f9a1c2e.js");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->key, "/assets/index-3f9a1c2e.js");
  EXPECT_EQ(served->content_type, "text/javascript");
  // The path is made by joining adjacent literals, so TSR_FIXTURE_DIST has to be a string literal.
  EXPECT_EQ(served->body, tessarune::test::read_bytes(TSR_FIXTURE_DIST "/assets/index-3f9a1c2e.js"));

  const std::pair<const char*, const char*> types[] = {
      {"/", "text/html"},
      {"/privacy", "text/html"},
      {"/assets/index-8c2d5e10.css", "text/css"},
      {"/assets/index-3f9a1c2e.js.map", "application/json"},
      {"/manifest.json", "application/json"},
      {"/images/logos/mark.png", "image/png"},
      {"/images/with%20space.svg", "image/svg+xml"},
      {"/favicon.ico", "image/x-icon"},
      {"/sounds/notification.mp3", "audio/mpeg"},
      {"/robots.txt", "text/plain"},
      {"/sitemap.xml", "application/xml"},
      {"/.well-known/apple-app-site-association", "application/json"},
  };
  for (auto [request, type] : types) {
    SCOPED_TRACE(request);
    auto s = fixture_table().serve(request);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->content_type, type);
  }
}

TEST(Resolver, EveryPackedFileRoundTripsToTheSourceBytes) {
  namespace fs = std::filesystem;
  std::vector<std::string> on_disk;
  // generic_string writes "/" as the separator on every platform, which gives the paths the same
  // form as the keys.
  for (const auto& e : fs::recursive_directory_iterator(TSR_FIXTURE_DIST))
    if (e.is_regular_file()) on_disk.push_back("/" + e.path().lexically_relative(TSR_FIXTURE_DIST).generic_string());
  // A directory walk has no defined order, while the keys are sorted. Sorting the paths lets the
  // loop below compare the two lists by position.
  std::sort(on_disk.begin(), on_disk.end());

  auto keys = fixture_table().keys();
  // Equal counts, together with the comparison by position, show that no file was left out and
  // none was added.
  ASSERT_EQ(keys.size(), on_disk.size());
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(on_disk[i]);
    ASSERT_EQ(keys[i], on_disk[i]);
    auto bytes = fixture_table().lookup(keys[i]);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, tessarune::test::read_bytes(std::string(TSR_FIXTURE_DIST) + on_disk[i]));
  }
  EXPECT_FALSE(fixture_table().lookup("/missing.js"));
  EXPECT_FALSE(fixture_table().lookup("index.html"));  // keys begin with "/"
}

TEST(Resolver, BadInputNeverLeavesTheTable) {
  // Several entries would resolve to another page if they were handled loosely. Collapsing ".." in
  // "/assets/../privacy/index.html", or ending "/privacy%00" at the NUL, would both give the
  // privacy page. The explicit length 9 keeps the NUL after the 8 characters of "/privacy".
  std::vector<std::string> requests = {
      "/../index.html",
      "/../../../../etc/passwd",
      "/assets/../privacy/index.html",
      "/%2e%2e/%2e%2e/etc/passwd",
      "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
      "/..%5c..%5cwindows%5cwin.ini",
      std::string("/privacy\0", 9),
      "/privacy%00",
      "/index.html%00.png",
      "/%00",
      "/%C0%AE%C0%AE/%C0%AE%C0%AE/etc/passwd",  // overlong "."
      "/%C0%AF",                                // overlong "/"
      "/%E0%80%AE%E0%80%AE/",
      "/%F0%80%80%AF",
      "/%ED%A0%80",                             // surrogate
      "/%F4%90%80%80",                          // above U+10FFFF
      "/%FF%FE%FD",
      "/\xFF\xFE",
      "/privacy%C3",                            // truncated sequence
      "/%", "/%2", "/%zz", "%%%%",
      std::string(1 << 20, 'a'),
      [] { std::string s; for (int i = 0; i < 100000; ++i) s += "../"; return s + "etc/passwd"; }(),
      [] { std::string s; for (int i = 0; i < 100000; ++i) s += "%2e%2e/"; return s; }(),
  };
  for (const auto& r : requests) {
    SCOPED_TRACE(printable(r));
    // Each request must still be answered, with the index page: bad input is treated like an
    // unknown route and not as an error.
    auto served = fixture_table().serve(r);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->key, "/index.html");
    EXPECT_EQ(served->content_type, "text/html");
  }
}

TEST(Resolver, RandomBytesResolveToATableKey) {
  // A fixed seed gives the same requests on every run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  // Favours slashes, percent signs, hex digits and bytes that begin or continue UTF-8 sequences.
  // Purely random bytes would seldom form an escape or a partial sequence.
  const std::string alphabet = "/%.aAeE0123456789cfCF\xC0\xC3\xE0\xED\xF0\xFF\x80\xBF";
  for (int i = 0; i < 20000; ++i) {
    std::string r(rng() % 24, '\0');
    // About one byte in four is drawn from the full range and the rest from the alphabet. Lengths
    // run from 0 to 23, so empty requests occur too.
    for (auto& c : r) c = rng() % 4 == 0 ? char(rng() % 256) : alphabet[rng() % alphabet.size()];
    auto key = ctx::resolve_request_path(fixture_table(), r);
    ASSERT_TRUE(fixture_table().contains(key)) << printable(r) << " -> " << printable(key);
  }
}

TEST(PercentDecode, DecodesAsUtf8WithReplacement) {
  // The UTF-8 form of U+FFFD, the replacement character.
  const std::string R = "\xEF\xBF\xBD";
  // The number of replacements depends on where a sequence breaks. E2 82 is a correct beginning
  // that lacks its last byte, so it counts as one. In ED A0 80 the second byte may not follow ED,
  // so each of the three is invalid by itself. A percent sign without two hex digits after it
  // stays as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"%20", " "},
      {"a%2Fb", "a/b"},
      {"%C3%A9", "\xC3\xA9"},
      {"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
      {"%E9", R},
      {"%C0%AE", R + R},         // overlong: both bytes are invalid
      {"%E0%80%AE", R + R + R},
      {"%ED%A0%80", R + R + R},  // UTF-16 surrogate
      {"%E2%82", R},             // truncated at the end: one replacement
      {"%E2%82A", R + "A"},
      {"%F4%90%80%80", R + R + R + R},
      {"\x80x", R + "x"},
      {"a%00b", std::string("a\0b", 3)},
      {"%", "%"},
      {"%2", "%2"},
      {"%zz%4", "%zz%4"},
      {"100%", "100%"},
      {"+", "+"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(printable(in));
    EXPECT_EQ(ctx::percent_decode_utf8(in), out);
  }
}

// A table whose stored stream is corrupt, or that lacks "/index.html", fails the request.
TEST(Resolver, CorruptOrIncompleteTablesFailTheRequest) {
  static const std::uint8_t blob[] = {0x1b, 0x03, 0x00, 0xf8, 0xff, 0xff, 0xff};  // not a valid stream
  // The fields are the key, the offset in the blob, the stored size and the size after
  // decompression. The entry itself is within bounds, so only the stream can be at fault.
  static const ctx::PackedEntry entries[] = {{"/index.html", 0, sizeof blob, 4}};
  static const ctx::PackedTable corrupt{blob, sizeof blob, entries, {}};
  ctx::PackedFileTable table(corrupt);
  EXPECT_FALSE(table.lookup("/index.html"));
  EXPECT_FALSE(table.serve("/"));

  // Offset 5 plus 100 bytes would end at 105 in a blob of 7, so the entry has to be refused before
  // anything is read.
  static const ctx::PackedEntry beyond[] = {{"/index.html", 5, 100, 4}};  // runs past the blob
  static const ctx::PackedTable out_of_range{blob, sizeof blob, beyond, {}};
  EXPECT_FALSE(ctx::PackedFileTable(out_of_range).serve("/"));

  // The real bytes of the fixture's index, but under a different key.
  const auto& fixture = tessarune::context::packed::fixture;
  const ctx::PackedEntry* index = fixture_table().find("/index.html");
  ASSERT_NE(index, nullptr);
  // The table refers to this array and does not copy it. That is why changing raw_size further
  // down affects the table already built, and why the array has to outlive it.
  static ctx::PackedEntry other[1];
  other[0] = {"/other.html", index->offset, index->size, index->raw_size};
  ctx::PackedTable no_index{fixture.blob, fixture.blob_size, other, {}};
  ctx::PackedFileTable without(no_index);
  // This works through the ".html" candidate and shows that the borrowed stream is good, so the
  // failure on the next line comes from the missing index page alone.
  EXPECT_TRUE(without.serve("/other"));
  EXPECT_FALSE(without.serve("/chats/x"));

  // A wrong raw size (the stream holds more or less than recorded) is corruption too.
  other[0].raw_size = index->raw_size - 1;
  EXPECT_FALSE(without.lookup("/other.html"));
  // One byte too many must fail as well: the stream ends before the recorded size is reached, and
  // a short result may not be passed off as the whole file.
  other[0].raw_size = index->raw_size + 1;
  EXPECT_FALSE(without.lookup("/other.html"));
}

}  // namespace
