// Manifest parsing, endpoint addresses and the check sequence, over a scripted HTTP client.
#include "updater/manifest.hpp"

#include <gtest/gtest.h>

#include <map>

#include "updater/updater.hpp"

namespace tessarune::updater {
namespace {

// Answers from a table keyed by address; records what was asked.
class FakeHttp final : public HttpClient {
 public:
  // The defaults describe a plain success with an empty body. The tests fill it positionally as
  // status, body, error, so the field order matters.
  struct Answer {
    long status = 200;
    std::string body;
    std::optional<Error> error;
  };
  // Plays one request against the table. An address without an entry gives a Network error. A
  // non-2xx status is returned as a value, not an error, so judging it is left to the updater
  // under test.
  Result<long> get(const std::string& url, const RequestOptions& options, BodySink& sink) override {
    // Recorded before the lookup, so requests that fail are listed too.
    requested.push_back(url);
    seen_options.push_back(options);
    auto it = answers.find(url);
    if (it == answers.end()) return make_error(ErrorKind::Network, "no route to " + url);
    // A scripted error wins over the status and body of the same entry.
    if (it->second.error) return *it->second.error;
    // The sink sees a body only for a 2xx status: one begin with the full size, then one write. If
    // the sink refuses either call, the request ends as a Network error.
    if (it->second.status >= 200 && it->second.status < 300) {
      if (!sink.begin(it->second.body.size())) return make_error(ErrorKind::Network, "stopped");
      if (!sink.write({reinterpret_cast<const std::uint8_t*>(it->second.body.data()), it->second.body.size()})) {
        return make_error(ErrorKind::Network, "stopped");
      }
    }
    return it->second.status;
  }
  std::map<std::string, Answer> answers;
  // Grows in step with seen_options, so the same index in both describes the same request.
  std::vector<std::string> requested;
  std::vector<RequestOptions> seen_options;
};

// The version is pasted in without JSON escaping, so it must not contain quotes or backslashes.
// The only platform entry is linux-x86_64, which is the key the settings below lead to.
std::string manifest(const std::string& version) {
  return R"({"version":")" + version + R"(","notes":"fixes","pub_date":"2024-05-01T12:00:00Z",)"
         R"("platforms":{"linux-x86_64":{"url":"https://dl.example/u","signature":"c2ln"}}})";
}

// Fixes the architecture so that results do not depend on the machine running the tests. The
// target keeps its default, which the expectations below take to be linux.
UpdaterSettings settings(std::vector<std::string> endpoints, std::string current = "3.1.56") {
  UpdaterSettings s;
  s.endpoints = std::move(endpoints);
  s.current_version = std::move(current);
  s.arch = "x86_64";
  return s;
}

TEST(ExpandEndpoint, ReplacesPlainAndPercentEncodedPlaceholders) {
  struct Case {
    const char* url;
    const char* expected;
  };
  // Both hex cases of the encoded braces count, and a placeholder may occur more than once. An
  // unknown name such as {{other}} and an unclosed {{target stay as they were written.
  const Case cases[] = {
      {"https://h/{{target}}/{{arch}}/{{current_version}}", "https://h/linux/x86_64/3.1.56"},
      {"https://h/%7B%7Btarget%7D%7D/%7B%7Barch%7D%7D?v=%7B%7Bcurrent_version%7D%7D",
       "https://h/linux/x86_64?v=3.1.56"},
      {"https://h/%7b%7btarget%7d%7d", "https://h/linux"},
      {"https://h/update-metadata.json", "https://h/update-metadata.json"},
      {"https://h/{{target}}{{target}}", "https://h/linuxlinux"},
      {"https://h/{{other}}/{{target", "https://h/{{other}}/{{target"},
  };
  for (const auto& c : cases) EXPECT_EQ(expand_endpoint(c.url, "3.1.56", "linux", "x86_64"), c.expected) << c.url;
  // Values are percent-encoded, so build metadata cannot change the address's meaning.
  EXPECT_EQ(expand_endpoint("https://h/?v={{current_version}}", "1.0.0+a&b", "linux", "x86_64"),
            "https://h/?v=1.0.0%2Ba%26b");
}

TEST(PlatformKey, JoinsTargetAndArch) {
  EXPECT_EQ(platform_key("linux", "x86_64"), "linux-x86_64");
  // The value depends on the build machine, so only its presence can be checked.
  EXPECT_FALSE(host_arch().empty());
}

// The accepted list holds the easily missed forms: lower-case t and z, a leap second (23:59:60),
// fractions and negative offsets. 29 February passes for 2024, a leap year, and fails for 2023.
TEST(DateTime, AcceptsOnlyRfc3339) {
  for (const char* good : {"2024-05-01T12:00:00Z", "2024-05-01t12:00:00z", "2024-02-29T23:59:60.123+02:00",
                           "2020-12-31T00:00:00-11:30", "2024-05-01T12:00:00.000000001Z"}) {
    EXPECT_TRUE(is_date_time(good)) << good;
  }
  for (const char* bad : {"", "2024-05-01", "2024-05-01 12:00:00Z", "2024-05-01T12:00:00", "2023-02-29T00:00:00Z",
                          "2024-13-01T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T12:00:00.Z",
                          "2024-05-01T12:00:00+0200", "2024-05-01T12:00:00Zjunk", "yesterday"}) {
    EXPECT_FALSE(is_date_time(bad)) << bad;
  }
}

// A manifest can keep its address and signature under the platform's key or directly at the top
// level, and both forms fill the same result fields.
TEST(ParseManifest, ReadsPlatformEntryAndTopLevelForm) {
  auto u = parse_manifest(manifest("3.2.0"), "linux-x86_64");
  ASSERT_TRUE(u) << u.error().message;
  EXPECT_EQ(u->version, "3.2.0");
  EXPECT_EQ(u->notes, "fixes");
  EXPECT_EQ(u->pub_date, "2024-05-01T12:00:00Z");
  EXPECT_EQ(u->target, "linux-x86_64");
  EXPECT_EQ(u->download_url, "https://dl.example/u");
  EXPECT_EQ(u->signature, "c2ln");

  auto flat = parse_manifest(R"({"version":"4.0.0","url":"https://dl.example/f","signature":"s"})", "linux-x86_64");
  ASSERT_TRUE(flat) << flat.error().message;
  EXPECT_EQ(flat->download_url, "https://dl.example/f");
  // Missing notes become an empty string, while a missing date stays unset, so callers can tell
  // that none was given.
  EXPECT_EQ(flat->notes, "");
  EXPECT_FALSE(flat->pub_date);
}

// A value of the wrong type is quoted in its JSON form, such as 7 or 20240501. An array and
// cut-off JSON share one message.
TEST(ParseManifest, ErrorsHaveTheExactTexts) {
  struct Case {
    const char* body;
    const char* error;
  };
  const Case cases[] = {
      {R"({"version":"3.2.0","pub_date":"not a date","url":"https://x","signature":"s"})",
       "invalid value for `pub_date`: not a date"},
      {R"({"version":"3.2.0","pub_date":20240501,"url":"https://x","signature":"s"})",
       "invalid value for `pub_date`: 20240501"},
      {R"({"version":"3.2.0","signature":"s"})", "the `url` field was not set on the updater response"},
      {R"({"version":"3.2.0","url":"https://x"})", "the `signature` field was not set on the updater response"},
      {R"({"version":"3.2.0","platforms":{"linux-x86_64":{"signature":"s"}}})",
       "the `url` field was not set on the updater response"},
      {R"({"version":"3.2.0","platforms":{"linux-x86_64":{"url":"https://x"}}})",
       "the `signature` field was not set on the updater response"},
      {R"({"version":"3.2.0","platforms":{"darwin-aarch64":{"url":"https://x","signature":"s"}}})",
       "the platform `linux-x86_64` was not found on the response `platforms` object"},
      {R"({"url":"https://x","signature":"s"})", "the `version` field was not set on the updater response"},
      {R"({"version":"three","url":"https://x","signature":"s"})", "invalid value for `version`: three"},
      {R"({"version":"3.2.0","url":7,"signature":"s"})", "invalid value for `url`: 7"},
      {R"([1,2])", "the updater response is not a JSON object"},
      {R"({"version":)", "the updater response is not a JSON object"},
  };
  for (const auto& c : cases) {
    auto r = parse_manifest(c.body, "linux-x86_64");
    ASSERT_FALSE(r) << c.body;
    // Each of these failures has the Manifest kind, whichever field caused it.
    EXPECT_EQ(r.error().kind, ErrorKind::Manifest);
    EXPECT_EQ(r.error().message, c.error) << c.body;
  }
}

// Ordering follows semantic versioning. 3.1.56-rc.1 comes before 3.1.56, and build metadata does
// not count, so 3.1.56+build.9 is equal to the running version and is not offered.
TEST(Check, OffersOnlyANewerVersion) {
  struct Case {
    const char* remote;
    bool offered;
  };
  const Case cases[] = {
      {"3.1.57", true}, {"3.2.0", true},       {"4.0.0", true},          {"3.1.56", false},
      {"3.1.55", false}, {"3.1.56-rc.1", false}, {"3.1.56+build.9", false}, {"2.99.99", false},
  };
  for (const auto& c : cases) {
    auto http = std::make_shared<FakeHttp>();
    http->answers["https://h/m.json"] = {200, manifest(c.remote), {}};
    auto r = Updater(settings({"https://h/m.json"}), http).check();
    // The result has two layers. The outer one says whether the check worked, the inner one
    // whether there is an update, so an older remote version is a success holding nothing.
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->has_value(), c.offered) << c.remote;
    if (r->has_value()) {
      EXPECT_EQ((*r)->version, c.remote);
      EXPECT_EQ((*r)->current_version, "3.1.56");
    }
  }
}

// The reverse of the rc case above: 3.1.56 ranks above 3.1.56-beta.2, so users of a prerelease can
// move on to its final release.
TEST(Check, PrereleaseRunningVersionIsOfferedItsRelease) {
  auto http = std::make_shared<FakeHttp>();
  http->answers["https://h/m.json"] = {200, manifest("3.1.56"), {}};
  auto r = Updater(settings({"https://h/m.json"}, "3.1.56-beta.2"), http).check();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->has_value());
}

TEST(Check, StatusHandling) {
  {
    auto http = std::make_shared<FakeHttp>();
    // 204 means that there is no update. It must succeed without the empty body being parsed as a
    // manifest.
    http->answers["https://h/m.json"] = {204, "", {}};
    auto r = Updater(settings({"https://h/m.json"}), http).check();
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_FALSE(r->has_value());
  }
  // Redirect and informational statuses count as failures just like 404 and 500.
  for (long status : {500L, 404L, 301L, 100L}) {
    auto http = std::make_shared<FakeHttp>();
    http->answers["https://h/m.json"] = {status, "", {}};
    auto r = Updater(settings({"https://h/m.json"}), http).check();
    ASSERT_FALSE(r) << status;
    EXPECT_EQ(r.error().message, "update endpoint did not respond with a successful status code");
  }
}

// The first endpoint fails by status and the second answers 200 with an invalid version, and
// neither ends the check. The third gives a usable manifest, so the fourth is not asked even
// though it offers a higher version.
TEST(Check, AsksEndpointsInTurnWithPlaceholdersFilled) {
  auto http = std::make_shared<FakeHttp>();
  http->answers["https://a/linux/x86_64/3.1.56"] = {503, "", {}};
  http->answers["https://b/m.json?t=linux"] = {200, R"({"version":"nope"})", {}};
  http->answers["https://c/linux-x86_64"] = {200, manifest("3.2.0"), {}};
  http->answers["https://d/never"] = {200, manifest("9.0.0"), {}};
  auto r = Updater(settings({"https://a/{{target}}/{{arch}}/{{current_version}}",
                             "https://b/m.json?t=%7B%7Btarget%7D%7D", "https://c/{{target}}-{{arch}}",
                             "https://d/never"}),
                   http)
               .check();
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_TRUE(r->has_value());
  EXPECT_EQ((*r)->version, "3.2.0");
  // Comparing the whole list proves the order, the filled-in addresses and the absence of a fourth
  // request.
  EXPECT_EQ(http->requested, (std::vector<std::string>{"https://a/linux/x86_64/3.1.56", "https://b/m.json?t=linux",
                                                       "https://c/linux-x86_64"}));
  EXPECT_EQ(http->seen_options.at(0).accept, "application/json");
}

// The same two failing endpoints are asked in both orders. The reported error changes with the
// order, which shows that the last failure is kept rather than the first.
TEST(Check, ReportsTheLastFailure) {
  auto http = std::make_shared<FakeHttp>();
  http->answers["https://a/m"] = {500, "", {}};
  http->answers["https://b/m"] = {200, R"({"version":"3.2.0","signature":"s"})", {}};
  auto r = Updater(settings({"https://a/m", "https://b/m"}), http).check();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "the `url` field was not set on the updater response");

  auto r2 = Updater(settings({"https://b/m", "https://a/m"}), http).check();
  ASSERT_FALSE(r2);
  EXPECT_EQ(r2.error().message, "update endpoint did not respond with a successful status code");

  // This client has no answers, so its get fails with a Network error, and the check must pass
  // that kind on.
  auto down = std::make_shared<FakeHttp>();
  auto r3 = Updater(settings({"https://gone/m"}), down).check();
  ASSERT_FALSE(r3);
  EXPECT_EQ(r3.error().kind, ErrorKind::Network);
}

// Both faults must be found before anything is sent. The two updaters share one client, so its
// empty request list covers both.
TEST(Check, ErrorsWithoutEndpointsOrRunningVersion) {
  auto http = std::make_shared<FakeHttp>();
  EXPECT_FALSE(Updater(settings({}), http).check());
  EXPECT_FALSE(Updater(settings({"https://h/m.json"}, "dev"), http).check());
  EXPECT_TRUE(http->requested.empty());
}

}  // namespace
}  // namespace tessarune::updater
