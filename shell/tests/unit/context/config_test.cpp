/*
 * Checks the application context that build_app_context assembles: names and version, the main
 * window, the build and bundle settings, the updater, the default icon and the attached web files.
 * The tests share one context, built on first use and only read afterwards, so their order does
 * not matter. Expected values are either literals or the constants in settings. Where a
 * development build differs from a release one, kDevBuild selects the branch that is checked.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "context/app_context.hpp"
#include "tessarune_settings.hpp"

namespace ctx = tessarune::context;
namespace settings = tessarune::settings;

namespace {

// The static local is built by the first caller and kept until the process ends, so the returned
// reference stays valid for every test.
const ctx::AppContext& context() {
  static const auto built = ctx::build_app_context();
  return *built;
}

// Decodes standard padded base64 and returns an empty string on failure. Decoded data is shorter
// than its base64 text, so a buffer of the input's length is enough. No characters are ignored and
// no end pointer is given, so a stray newline or trailing text makes the whole decode fail.
std::string base64_decode(std::string_view b64) {
  std::string out(b64.size(), '\0');
  std::size_t len = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), b64.data(), b64.size(), nullptr,
                        &len, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return {};
  out.resize(len);
  return out;
}

TEST(Config, ProductAndPackage) {
  const auto& c = context();
  EXPECT_EQ(c.config.product_name, "Tessarune");
  EXPECT_EQ(c.config.version_text, "3.1.56");
  EXPECT_EQ(c.package.name, "Tessarune");
  EXPECT_EQ(c.package.version.major, 3u);
  EXPECT_EQ(c.package.version.minor, 1u);
  EXPECT_EQ(c.package.version.patch, 56u);
  EXPECT_EQ(c.package.version.to_string(), "3.1.56");
  EXPECT_EQ(c.config.identifier, settings::kIdentifier);
  // Two dots mean an identifier of three parts.
  EXPECT_EQ(std::count(c.config.identifier.begin(), c.config.identifier.end(), '.'), 2);
  EXPECT_EQ(c.config.product_domain, settings::kProductDomain);
}

TEST(Config, MainWindow) {
  const auto& windows = context().config.windows;
  ASSERT_EQ(windows.size(), 1u);
  const auto& w = windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Tessarune");
  EXPECT_EQ(w.width, 1600.0);
  EXPECT_EQ(w.height, 900.0);
  EXPECT_EQ(w.url.scheme, "https");
  EXPECT_EQ(w.url.path, "/");
  if (settings::kDevBuild) {
    EXPECT_EQ(w.url.text, "https://" + std::string(settings::kDevHost) + ":3000/");
  } else {
    EXPECT_EQ(w.url.text, "https://" + std::string(settings::kProductionHost) + "/");
    // A port of -1 means that the address names none. The development address above does name one,
    // 3000.
    EXPECT_EQ(w.url.port, -1);
  }
}

TEST(Config, BuildAndBundle) {
  const auto& c = context().config;
  EXPECT_EQ(c.dev_url.text, "https://" + std::string(settings::kDevHost) + ":3000/");
  EXPECT_EQ(c.dev_url.port, 3000);
  EXPECT_EQ(c.dev_host, settings::kDevHost);
  EXPECT_EQ(c.dev_store_host, settings::kDevStoreHost);
  EXPECT_NE(c.dev_store_host, c.dev_host) << "the file store never shares the development host's cookies";
  EXPECT_EQ(c.frontend_dist, "../dist");
  EXPECT_EQ(c.bundle_icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                      "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_EQ(c.dev_build, settings::kDevBuild);
  if (settings::kDevBuild) {
#ifdef TSR_DEV_CERT_FILE
    // Compiled in when the program was built: the same bytes as the certificate file.
    std::ifstream in(TSR_DEV_CERT_FILE, std::ios::binary);
    std::string pem{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A certificate file that could not be read would also give an empty string, and that would
    // match an empty setting. This check rules that out before the two are compared.
    EXPECT_FALSE(pem.empty());
    EXPECT_EQ(c.dev_cert_pem, pem);
#endif
  } else {
    EXPECT_TRUE(c.dev_cert_pem.empty()) << "release builds trust no development certificate";
  }
}

TEST(Config, UpdaterSettings) {
  const auto& c = context().config;
  // Without this, an empty list would pass the loop below with nothing compared.
  ASSERT_FALSE(c.updater_endpoints.empty());
  for (std::size_t i = 0; i < c.updater_endpoints.size(); ++i)
    EXPECT_EQ(c.updater_endpoints[i], settings::kUpdaterEndpoints[i]);
  EXPECT_EQ(c.updater_pubkey, settings::kUpdaterPubkey);
  std::string endpoints;
  // Joins the quoted addresses with commas: the first adds "a" in quotes, and later ones put a
  // comma in front. The result is compared as text, so the key order and the absence of spaces in
  // the settings JSON are fixed too.
  for (const auto& e : c.updater_endpoints) endpoints += (endpoints.empty() ? "\"" : ",\"") + e + "\"";
  EXPECT_EQ(c.updater_settings_json, "{\"endpoints\":[" + endpoints + "],\"pubkey\":\"" + c.updater_pubkey +
                                         "\",\"windows\":{\"installMode\":\"passive\"}}");
}

// The key is base64 of a minisign public key file: a comment line and a line holding
// "Ed", an 8-byte key id and a 32-byte Ed25519 key, itself in base64.
TEST(Config, UpdaterKeyIsAMinisignPublicKey) {
  // sodium_init returns 0 the first time and 1 when the library is already initialised, so both
  // count as success.
  ASSERT_GE(sodium_init(), 0);
  const auto& key = context().config.updater_pubkey;
  EXPECT_EQ(key.size(), 152u);
  std::string file = base64_decode(key);
  ASSERT_FALSE(file.empty());
  auto newline = file.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(file.substr(0, 19), "untrusted comment: ");
  std::string key_line = file.substr(newline + 1);
  // The file may end with a newline. It has to go, because the decoder above refuses characters
  // outside the base64 alphabet.
  if (!key_line.empty() && key_line.back() == '\n') key_line.pop_back();
  std::string raw = base64_decode(key_line);
  // 2 + 8 + 32 = 42 bytes: the algorithm mark, the key id and the key.
  ASSERT_EQ(raw.size(), 42u);
  EXPECT_EQ(raw.substr(0, 2), "Ed");
}

TEST(Config, DefaultWindowIconIsTheLogo) {
  const auto& icon = context().default_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Points at the red byte of a pixel, with green, blue and alpha in the three bytes after it.
  // Rows run from the top, 32 pixels of 4 bytes each, so (16, 2) begins at (2 * 32 + 16) * 4 =
  // 320.
  auto px = [&](int x, int y) { return &icon.rgba[(y * 32 + x) * 4]; };
  EXPECT_EQ(px(0, 0)[3], 0) << "curved corners leave the corner transparent";
  EXPECT_EQ(px(31, 31)[3], 0);
  for (auto [x, y] : {std::pair{16, 2}, {2, 15}, {29, 15}}) {  // the white square
    // Packs both coordinates into one readable number for the failure message: (16, 2) shows as
    // 1602.
    SCOPED_TRACE(x * 100 + y);
    EXPECT_GE(px(x, y)[0], 250);
    EXPECT_GE(px(x, y)[1], 250);
    EXPECT_GE(px(x, y)[2], 250);
    EXPECT_EQ(px(x, y)[3], 255);
  }
  EXPECT_GT(px(16, 30)[3], 0) << "soft shadow below the square";
  EXPECT_LT(px(16, 30)[3], 128);
  // One petal per quadrant, each its own colour: blue, green, amber, rose.
  const auto* blue = px(12, 11);
  const auto* green = px(19, 11);
  const auto* amber = px(19, 19);
  const auto* rose = px(12, 19);
  // The petals are tested by how far the main channel leads the others, not by exact values, so
  // slight changes in how the icon is drawn do not break the test.
  EXPECT_TRUE(blue[2] > blue[0] + 60 && blue[2] > blue[1] + 60);
  EXPECT_TRUE(green[1] > green[0] + 60 && green[1] > green[2] + 60);
  // Amber is a mix of red and green, so both must stand well above blue.
  EXPECT_TRUE(amber[0] > amber[2] + 100 && amber[1] > amber[2] + 60);
  EXPECT_TRUE(rose[0] > rose[1] + 100 && rose[0] > rose[2] + 100);
}

TEST(Config, FilesAreAttached) {
  const auto& c = context();
  ASSERT_NE(c.files, nullptr);
  EXPECT_TRUE(c.files->contains("/index.html"));
  // "/" is not a key itself. serve resolves it to the index page checked on the line before.
  auto index = c.files->serve("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->content_type, "text/html");
}

}  // namespace
