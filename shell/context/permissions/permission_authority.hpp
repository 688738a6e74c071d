// Decides whether a page may call a shell command, from the compiled-in permission set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "context/permissions/permission_table.hpp"

namespace tessarune::context {

// A remote URL pattern of the form scheme://host[:port]/path, where the host may start
// with "*." (any subdomain, on a label boundary) and the path may use '*'.
struct UrlPattern {
  std::string scheme;
  std::string host;         // lower case, without the "*." prefix
  bool any_subdomain = false;
  int port = -1;            // -1: the scheme's default port only
  std::string path;         // glob over the path alone
  // Throws std::invalid_argument on a malformed pattern.
  static UrlPattern parse(std::string_view pattern);
};

// Which execution contexts a page address belongs to: a bit per ExecutionContext.
struct PageOrigin {
  std::uint8_t contexts = 0;
  bool in(ExecutionContext c) const { return contexts & (1u << static_cast<unsigned>(c)); }
};

struct Decision {
  bool allowed = false;
  const Scope* scope = nullptr;  // the matching grant's scope, if any
  explicit operator bool() const { return allowed; }
};

class PermissionAuthority {
 public:
  // product_domain: e.g. "tessarune.com"; dev_host: the development server's host (port 3000).
  // Throws std::invalid_argument when either does not make a valid host.
  PermissionAuthority(std::string_view product_domain, std::string_view dev_host);
  // From the two patterns themselves (a test build puts its own server in the development server's place).
  PermissionAuthority(UrlPattern product, UrlPattern dev) : product_(std::move(product)), dev_(std::move(dev)) {}

  // Parses the page address (GUri) and matches it against the execution contexts.
  // Anything unparsable belongs to none.
  PageOrigin classify(std::string_view page_url) const;

  Decision check(std::string_view command, std::string_view window_label, std::string_view webview_label,
                 PageOrigin page) const;
  Decision check(std::string_view command, std::string_view window_label, std::string_view webview_label,
                 std::string_view page_url) const {
    return check(command, window_label, webview_label, classify(page_url));
  }

  // Whether a page may have the camera and microphone: the main window and meeting windows only, showing one of the
  // product's own pages (served by the product, the development server or the shell itself).
  bool may_capture_media(std::string_view window_label, std::string_view page_url) const;

  const UrlPattern& product_pattern() const { return product_; }
  const UrlPattern& dev_pattern() const { return dev_; }

  // The answer to a refused call; `command` as the page named it.
  static std::string refusal(std::string_view command);

 private:
  UrlPattern product_;
  UrlPattern dev_;
};

}  // namespace tessarune::context
