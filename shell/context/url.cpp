// Absolute URLs with an authority (scheme://host[:port]/path?query#fragment), parsed strictly:
// ASCII only, no credentials, no spaces, valid percent-escapes, a real host.
#include <charconv>
#include <stdexcept>

#include "context/app_context.hpp"

namespace tessarune::context {
namespace {

[[noreturn]] void fail(std::string_view text, const char* why) {
  throw std::invalid_argument("invalid URL \"" + std::string(text) + "\": " + why);
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// RFC 3986 pchar plus '/' and, for queries and fragments, '?'.
bool is_url_char(char c, bool query) {
  // '%' and '#' are absent from the accepted set: check_part handles escapes itself, and a second
  // '#' inside a fragment is therefore refused.
  if (is_alpha(c) || is_digit(c)) return true;
  switch (c) {
    case '-': case '.': case '_': case '~':                                           // unreserved
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+':  // sub-delims
    case ',': case ';': case '=':
    case ':': case '@': case '/':
      return true;
    case '?':
      return query;
    default:
      return false;
  }
}

// Escapes are checked but not decoded, so the part keeps its original spelling. `whole` is used
// only for the error message.
void check_part(std::string_view whole, std::string_view part, bool query) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    if (c == '%') {
      // Both hex digits must lie inside this part: "%41" passes, while "%4" stops here before the
      // digits are read.
      if (i + 2 >= part.size()) fail(whole, "truncated percent-escape");
      if (!is_hex(part[i + 1]) || !is_hex(part[i + 2])) fail(whole, "invalid percent-escape");
      i += 2;
    } else if (!is_url_char(c, query)) {
      fail(whole, "character not allowed in a URL");
    }
  }
}

void check_host(std::string_view whole, std::string_view host) {
  if (host.empty()) fail(whole, "missing host");
  if (host.front() == '[') {
    // The shortest accepted form is "[::]", four characters. Inside the brackets only the
    // character set is checked, not the grouping of the address.
    if (host.size() < 4 || host.back() != ']') fail(whole, "invalid IPv6 host");
    for (char c : host.substr(1, host.size() - 2))
      if (!is_hex(c) && c != ':' && c != '.') fail(whole, "invalid IPv6 host");
    return;
  }
  if (host.size() > 253) fail(whole, "host too long");
  std::size_t label = 0;
  // Runs one step past the end so that the last label is closed by the same branch as the others.
  // For "a.b" the checks happen at positions 1 and 3; "a." fails at position 2 with an empty
  // label.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      // Must come before the hyphen test: with a label of at least one character, both `i - 1` and
      // `i - label` are valid positions in the host.
      if (label == 0) fail(whole, "empty host label");
      if (label > 63) fail(whole, "host label too long");
      if (host[i - 1] == '-' || host[i - label] == '-') fail(whole, "host label starts or ends with '-'");
      label = 0;
    } else if (is_alpha(host[i]) || is_digit(host[i]) || host[i] == '-') {
      ++label;
    } else {
      fail(whole, "character not allowed in a host");
    }
  }
}

int default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return -1;
}

}  // namespace

// Works from left to right through scheme and authority, then takes the remainder apart from the
// back. Any violation throws std::invalid_argument, so a returned Url has passed every check, and
// its `text` is rebuilt from the parts rather than copied from the input.
Url Url::parse(std::string_view text) {
  Url url;
  auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) fail(text, "missing scheme");
  auto scheme = text.substr(0, colon);
  if (!is_alpha(scheme[0])) fail(text, "scheme must start with a letter");
  for (char c : scheme) {
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') fail(text, "invalid scheme");
    url.scheme += lower(c);
  }
  auto rest = text.substr(colon + 1);
  if (rest.substr(0, 2) != "//") fail(text, "missing \"//\" and host");
  rest.remove_prefix(2);

  auto authority_end = rest.find_first_of("/?#");
  auto authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
  if (authority.find('@') != std::string_view::npos) fail(text, "credentials are not allowed");

  std::string_view host = authority, port;
  auto port_colon = authority.rfind(':');
  // A colon with a ']' after it belongs to an IPv6 address. "[::1]" therefore has no port, while
  // "[::1]:8080" is split at its last colon.
  if (port_colon != std::string_view::npos && authority.find(']', port_colon) == std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
    if (port.empty()) fail(text, "empty port");
    for (char c : port)
      if (!is_digit(c)) fail(text, "invalid port");
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // Catches both digits that overflow `unsigned` and values that fit but exceed 65535.
    if (ec != std::errc() || end != port.data() + port.size() || value > 65535) fail(text, "port out of range");
    url.port = int(value);
  }
  check_host(text, host);
  for (char c : host) url.host += lower(c);
  if (url.port == default_port(url.scheme)) url.port = -1;

  // The fragment goes first because it may contain '?': in "/p#a?b" the query is empty and the
  // fragment is "a?b".
  auto hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    check_part(text, url.fragment, true);
    rest = rest.substr(0, hash);
  }
  auto question = rest.find('?');
  if (question != std::string_view::npos) {
    url.query = std::string(rest.substr(question + 1));
    check_part(text, url.query, true);
    rest = rest.substr(0, question);
  }
  check_part(text, rest, false);
  // An empty path becomes "/", giving both spellings of a bare host one form.
  url.path = rest.empty() ? "/" : std::string(rest);

  url.text = url.scheme + "://" + url.host;
  if (url.port != -1) url.text += ':' + std::to_string(url.port);
  url.text += url.path;
  if (!url.query.empty()) url.text += '?' + url.query;
  if (!url.fragment.empty()) url.text += '#' + url.fragment;
  return url;
}

}  // namespace tessarune::context
