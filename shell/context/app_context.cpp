// Assembles the application context from the compiled-in settings.
#include "context/app_context.hpp"

#include "context/packed_table.hpp"
#include "tessarune_settings.hpp"
#if TESSARUNE_HAS_PERMISSIONS
#include "context/permissions/permission_authority.hpp"
#endif

namespace tessarune::context {
namespace {

constexpr std::string_view kProductName = "Tessarune";
constexpr std::uint16_t kDevPort = 3000;

// Returns the text with its surrounding quotes. Bytes from 0x80 up pass through unchanged, so
// UTF-8 input stays UTF-8.
std::string json_string(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // The loop variable is unsigned so that bytes from 0x80 up do not turn negative and pass the
  // test for control characters.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += char(c);
        }
    }
  }
  return out + '"';
}

// Both the endpoints and the key go through json_string, so quotes or backslashes in them cannot
// break the JSON. An empty list gives "endpoints":[].
std::string updater_settings_json(const std::vector<std::string>& endpoints, std::string_view pubkey) {
  std::string json = "{\"endpoints\":[";
  for (std::size_t i = 0; i < endpoints.size(); ++i) {
    if (i) json += ',';
    json += json_string(endpoints[i]);
  }
  json += "],\"pubkey\":" + json_string(pubkey) + ",\"windows\":{\"installMode\":\"passive\"}}";
  return json;
}

}  // namespace

const PackedFileTable& embedded_files() {
  // Built on the first call and kept until the program ends, so the pointer that the context
  // stores in files does not dangle.
  static const PackedFileTable table(packed::web);
  return table;
}

// The order of the steps matters in places: the updater JSON is made from the endpoints and key
// stored just before it, and the permission authority takes the domain and host set in step 1. A
// parse that throws abandons the half-built context, which the unique_ptr frees.
std::unique_ptr<AppContext> build_app_context() {
  auto ctx = std::make_unique<AppContext>();
  Config& cfg = ctx->config;
  // Used twice: as dev_url in every build, and as the main window's address in development builds.
  const std::string dev_address = "https://" + std::string(settings::kDevHost) + ':' + std::to_string(kDevPort) + '/';

  // 1. Product.
  cfg.product_name = kProductName;
  cfg.version_text = settings::kVersion;
  cfg.identifier = settings::kIdentifier;
  cfg.product_domain = settings::kProductDomain;
  cfg.dev_host = settings::kDevHost;
  cfg.dev_store_host = settings::kDevStoreHost;
  cfg.dev_build = settings::kDevBuild;

  // 2. The one window. Development builds open the development server instead of the hosted client.
  WindowConfig main_window;
  main_window.label = "main";
  main_window.title = "Tessarune";
  main_window.width = 1600;
  main_window.height = 900;
  main_window.url = Url::parse(settings::kDevBuild ? dev_address
                                                   : "https://" + std::string(settings::kProductionHost) + '/');
  cfg.windows.push_back(std::move(main_window));

  // 3. Build section.
  cfg.dev_url = Url::parse(dev_address);
  cfg.frontend_dist = "../dist";
  // In other builds the field stays an empty string.
  if (settings::kDevBuild) cfg.dev_cert_pem = settings::kDevCertPem;

  // 4. Bundle icons.
  cfg.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                      "icons/icon.ico"};

  // 5. Updater settings.
  for (auto endpoint : settings::kUpdaterEndpoints) cfg.updater_endpoints.emplace_back(endpoint);
  cfg.updater_pubkey = settings::kUpdaterPubkey;
  cfg.updater_settings_json = updater_settings_json(cfg.updater_endpoints, cfg.updater_pubkey);

  // 6. Package information.
  ctx->package.name = kProductName;
  ctx->package.version = SemVer::parse(settings::kVersion);

  // 7. Permission authority over the compiled-in permission set.
#if TESSARUNE_HAS_PERMISSIONS
  ctx->permissions = std::make_shared<const PermissionAuthority>(cfg.product_domain, cfg.dev_host);
#endif

  // 8. Embedded files and the default window icon.
  ctx->files = &embedded_files();
  ctx->default_icon.width = packed::kDefaultIconSize;
  ctx->default_icon.height = packed::kDefaultIconSize;
  // The icon holds a span, not a copy, so the pixel data must outlive the context. Width and
  // height share one constant because the icon is square.
  ctx->default_icon.rgba = packed::default_icon_rgba;
  return ctx;
}

}  // namespace tessarune::context
