#include "context/permissions/permission_authority.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "context/permissions/local_origin.hpp"

namespace tessarune::context {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A DNS name of letters, digits and hyphens, lower-cased into `out`. GUri decodes
// percent-escapes in hosts ("a%2f.b" becomes "a/.b"), so everything else is refused here.
bool normalise_host(std::string_view host, std::string& out) {
  out.clear();
  if (host.empty() || host.size() > 253) return false;
  std::size_t label = 0;
  for (char c : host) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
      if (++label > 63) return false;
    } else {
      return false;
    }
    out.push_back(lower(c));
  }
  return label != 0;  // no empty last label ("host." is another name)
}

int default_port(std::string_view scheme) {
  if (scheme == "https") return 443;
  if (scheme == "http") return 80;
  return -1;
}

bool host_matches(const UrlPattern& p, std::string_view host) {
  if (!p.any_subdomain) return host == p.host;
  // At least one label, then a dot, then the domain: "x.tessarune.com" yes; "tessarune.com",
  // "eviltessarune.com" no.
  return host.size() > p.host.size() + 1 && host.ends_with(p.host) &&
         host[host.size() - p.host.size() - 1] == '.';
}

bool port_matches(const UrlPattern& p, std::string_view scheme, int port) {
  if (p.port == -1) return port == -1 || port == default_port(scheme);
  return port == p.port;
}

struct ParsedPage {
  std::string scheme, host, path;
  int port = -1;
};

// A browser drops tabs and newlines anywhere, trims controls and spaces at both ends and reads a
// backslash as a slash; GUri does none of that, so such an address could name one host here and
// another in the page. A web view's own address never holds them.
bool read_differently_by_browsers(std::string_view url) {
  auto control_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  if (!url.empty() && (control_or_space(url.front()) || control_or_space(url.back()))) return true;
  return url.find_first_of("\\\t\n\r") != std::string_view::npos;
}

bool parse_page(std::string_view url, ParsedPage& out) {
  if (read_differently_by_browsers(url)) return false;
  // g_uri_parse wants a terminated string; page addresses are short, so keep them on the stack.
  char stack[512];
  std::string heap;
  const char* text;
  if (url.size() < sizeof stack) {
    std::copy(url.begin(), url.end(), stack);
    stack[url.size()] = '\0';
    text = stack;
  } else {
    heap.assign(url);
    text = heap.c_str();
  }
  if (url.find('\0') != std::string_view::npos) return false;
  GUri* uri = g_uri_parse(text, G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  bool ok = true;
  const char* host = g_uri_get_host(uri);
  out.scheme = g_uri_get_scheme(uri);  // GUri lower-cases the scheme
  if (!host || !normalise_host(host, out.host)) ok = false;
  out.port = g_uri_get_port(uri);
  out.path = g_uri_get_path(uri);
  if (out.path.empty()) out.path = "/";
  g_uri_unref(uri);
  return ok;
}

bool page_matches(const UrlPattern& p, const ParsedPage& page) {
  return page.scheme == p.scheme && host_matches(p, page.host) && port_matches(p, page.scheme, page.port) &&
         glob_match(p.path, page.path);
}

bool label_matches(const Grant& g, std::string_view window, std::string_view webview) {
  for (auto pat : g.windows)
    if (glob_match(pat, window)) return true;
  for (auto pat : g.webviews)
    if (glob_match(pat, webview)) return true;
  return false;
}

constexpr std::uint8_t bit(ExecutionContext c) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(c)); }

}  // namespace

UrlPattern UrlPattern::parse(std::string_view pattern) {
  auto bad = [&] { return std::invalid_argument("bad URL pattern: " + std::string(pattern)); };
  UrlPattern p;
  auto sep = pattern.find("://");
  if (sep == std::string_view::npos || sep == 0) throw bad();
  for (char c : pattern.substr(0, sep)) p.scheme.push_back(lower(c));
  auto rest = pattern.substr(sep + 3);
  auto slash = rest.find('/');
  if (slash == std::string_view::npos) throw bad();
  auto authority = rest.substr(0, slash);
  p.path = std::string(rest.substr(slash));
  auto colon = authority.rfind(':');
  if (colon != std::string_view::npos) {
    auto digits = authority.substr(colon + 1);
    if (digits.empty() || digits.size() > 5) throw bad();
    int port = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') throw bad();
      port = port * 10 + (c - '0');
    }
    if (port == 0 || port > 65535) throw bad();
    p.port = port;
    authority = authority.substr(0, colon);
  }
  if (authority.starts_with("*.")) {
    p.any_subdomain = true;
    authority.remove_prefix(2);
  }
  if (!normalise_host(authority, p.host)) throw bad();
  return p;
}

namespace {
std::string_view checked_host(std::string_view host) {
  std::string scratch;
  if (!normalise_host(host, scratch)) throw std::invalid_argument("not a host name: " + std::string(host));
  return host;
}
}  // namespace

PermissionAuthority::PermissionAuthority(std::string_view product_domain, std::string_view dev_host)
    : product_(UrlPattern::parse("https://*." + std::string(checked_host(product_domain)) + "/*")),
      dev_(UrlPattern::parse("https://" + std::string(checked_host(dev_host)) + ":3000/*")) {}

PageOrigin PermissionAuthority::classify(std::string_view page_url) const {
  thread_local ParsedPage page;  // keeps its buffers between calls
  PageOrigin out;
  if (!parse_page(page_url, page)) return out;
  if (page.scheme == kLocalScheme && page.host == kLocalHost && page.port == -1)
    out.contexts |= bit(ExecutionContext::local);
  if (page_matches(product_, page)) out.contexts |= bit(ExecutionContext::product);
  if (page_matches(dev_, page)) out.contexts |= bit(ExecutionContext::dev);
  return out;
}

Decision PermissionAuthority::check(std::string_view command, std::string_view window_label,
                                    std::string_view webview_label, PageOrigin page) const {
  auto table = permission_table();
  auto it = std::lower_bound(table.begin(), table.end(), command,
                             [](const Command& c, std::string_view key) { return c.key < key; });
  if (it == table.end() || it->key != command) return {};
  for (const auto& g : it->grants) {
    if (page.in(g.context) && label_matches(g, window_label, webview_label))
      return Decision{true, g.scope ? permission_scope(g.scope) : nullptr};
  }
  return {};
}

bool PermissionAuthority::may_capture_media(std::string_view window_label, std::string_view page_url) const {
  // Meeting windows for calls, the main window for stories and dictation; either only on the product's pages.
  return (window_label == "main" || glob_match("meeting-*", window_label)) && classify(page_url).contexts != 0;
}

std::string PermissionAuthority::refusal(std::string_view command) {
  std::string out = "Command ";
  out.append(command);
  out.append(" not allowed by ACL");
  return out;
}

}  // namespace tessarune::context
