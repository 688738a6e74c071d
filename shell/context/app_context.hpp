// The application context: built once at start-up from compiled-in data, read-only afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessarune::context {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre;    // pre-release, without the leading '-'
  std::string build;  // build metadata, without the leading '+'
  // Throws std::invalid_argument on text that is not a semantic version.
  static SemVer parse(std::string_view text);
  std::string to_string() const;
  friend bool operator<(const SemVer& a, const SemVer& b);  // semver precedence, build ignored
  friend bool operator==(const SemVer& a, const SemVer& b);  // build ignored
};

struct Url {
  std::string text;    // normalised form
  std::string scheme;  // lower case
  std::string host;    // lower case
  int port = -1;       // -1: the scheme's default
  std::string path;    // at least "/"
  std::string query;   // without '?'
  std::string fragment;  // without '#'
  // Throws std::invalid_argument on text that is not an absolute URL.
  static Url parse(std::string_view text);
};

struct WindowConfig {
  std::string label;
  std::string title;
  double width = 800, height = 600;
  Url url;
};

struct Config {
  std::string product_name;
  std::string version_text;
  std::string identifier;
  std::vector<WindowConfig> windows;
  Url dev_url;
  std::string frontend_dist;
  std::vector<std::string> bundle_icons;
  std::string updater_settings_json;  // {"endpoints":[...],"pubkey":"...","windows":{"installMode":"passive"}}
  std::vector<std::string> updater_endpoints;
  std::string updater_pubkey;
  std::string product_domain;
  std::string dev_host;
  std::string dev_store_host;  // the development file store's, which the development certificate also names
  bool dev_build = false;
  std::string dev_cert_pem;  // development builds only
};

struct PackageInfo {
  std::string name;
  SemVer version;
};

struct Icon {
  std::uint32_t width = 0, height = 0;
  std::span<const std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// One resolved request on the local origin.
struct Served {
  std::string key;  // table key that answered, e.g. "/index.html"
  std::vector<std::uint8_t> body;
  std::string content_type;
};

class FileTable {
 public:
  virtual ~FileTable() = default;
  // Exact-key lookup of the uncompressed bytes.
  virtual std::optional<std::vector<std::uint8_t>> lookup(std::string_view key) const = 0;
  virtual bool contains(std::string_view key) const = 0;
  virtual std::vector<std::string_view> keys() const = 0;
  virtual std::span<const std::string_view> script_hashes() const = 0;
  // Resolves a request path (raw, percent-encoded) to a file; nullopt only when even
  // "/index.html" is missing or a stored stream is corrupt.
  virtual std::optional<Served> serve(std::string_view request_path) const = 0;
};

// Content type from the file's leading bytes and its extension.
std::string content_type_for(std::string_view path, std::span<const std::uint8_t> head);

class PermissionAuthority;  // resolved shell-command permission set

struct AppContext {
  Config config;
  PackageInfo package;
  Icon default_icon;
  const FileTable* files = nullptr;
  std::shared_ptr<const PermissionAuthority> permissions;
};

// Builds the context from compiled-in constants. Throws on a parse failure.
std::unique_ptr<AppContext> build_app_context();

}  // namespace tessarune::context
