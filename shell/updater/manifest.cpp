/*
 * Turns an update server's JSON answer into an Update, and builds the request address and the
 * platform name that go with it. expand_endpoint fills the placeholders of an address, and
 * platform_key forms a name of the kind parse_manifest looks up under "platforms". parse_manifest
 * checks field by field and returns the first problem as ErrorKind::Manifest, so its result is
 * either a filled Update or an error. The functions share no mutable state.
 */
#include "updater/manifest.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "context/app_context.hpp"

namespace tessarune::updater {
namespace {

using nlohmann::json;

Error manifest_error(std::string message) { return make_error(ErrorKind::Manifest, std::move(message)); }

// Text for error messages: a string appears without quotes, anything else as its JSON form.
std::string shown(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

std::string percent_encode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would be invalid for isalnum and would index
  // outside hex.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: '+' is 0x2B, so 2 and 11 give "%2B".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Reads exactly `n` digits at `pos`.
bool digits(std::string_view s, size_t& pos, size_t n, int& out) {
  // On failure pos stays where it was, but out may already hold part of a number.
  if (pos + n > s.size()) return false;
  out = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += n;
  return true;
}

// Accepts one character out of chars and moves pos only on a match.
bool expect(std::string_view s, size_t& pos, std::string_view chars) {
  if (pos >= s.size() || chars.find(s[pos]) == std::string_view::npos) return false;
  ++pos;
  return true;
}

// A string field of the manifest or of its platform entry.
Result<std::string> required_string(const json& object, const char* key) {
  auto it = object.find(key);
  // An explicit null counts as missing.
  if (it == object.end() || it->is_null()) {
    return manifest_error(std::string("the `") + key + "` field was not set on the updater response");
  }
  if (!it->is_string()) return manifest_error(std::string("invalid value for `") + key + "`: " + shown(*it));
  return it->get<std::string>();
}

}  // namespace

// Chosen when compiling, so a 32-bit x86 build reports i686 even on a 64-bit machine.
std::string host_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__i386__)
  return "i686";
#elif defined(__arm__)
  return "armv7";
#elif defined(__riscv) && __riscv_xlen == 64
  return "riscv64";
#else
#error "unknown processor: add its name for update platform keys"
#endif
}

// For example, "linux" and "x86_64" give "linux-x86_64".
std::string platform_key(std::string_view target, std::string_view arch) {
  return std::string(target) + "-" + std::string(arch);
}

std::string expand_endpoint(std::string_view url, std::string_view current_version, std::string_view target,
                            std::string_view arch) {
  struct Placeholder {
    std::string form;  // "{{name}}" or "%7B%7Bname%7D%7D" (matched in either case)
    std::string value;
  };
  std::vector<Placeholder> placeholders;
  for (auto [name, value] : {std::pair{"current_version", current_version}, {"target", target}, {"arch", arch}}) {
    // Encoding keeps a value from changing the address's structure: version "1.0+5" becomes
    // "1.0%2B5", and a "/" or "&" would not act as a separator.
    std::string encoded = percent_encode(value);
    placeholders.push_back({"{{" + std::string(name) + "}}", encoded});
    placeholders.push_back({"%7B%7B" + std::string(name) + "%7D%7D", std::move(encoded)});
  }
  std::string out;
  size_t i = 0;
  while (i < url.size()) {
    // Near the end substr returns a shorter piece, which iequal rejects by its size.
    auto hit = std::find_if(placeholders.begin(), placeholders.end(),
                            [&](const Placeholder& p) { return iequal(url.substr(i, p.form.size()), p.form); });
    if (hit == placeholders.end()) {
      out += url[i++];
    } else {
      // The value goes straight to out and i skips the placeholder, so inserted text is never
      // scanned for further placeholders. Unknown ones are copied unchanged.
      out += hit->value;
      i += hit->form.size();
    }
  }
  return out;
}

bool is_date_time(std::string_view s) {
  size_t pos = 0;
  int year, month, day, hour, minute, second;
  if (!digits(s, pos, 4, year) || !expect(s, pos, "-") || !digits(s, pos, 2, month) || !expect(s, pos, "-") ||
      !digits(s, pos, 2, day) || !expect(s, pos, "Tt") || !digits(s, pos, 2, hour) || !expect(s, pos, ":") ||
      !digits(s, pos, 2, minute) || !expect(s, pos, ":") || !digits(s, pos, 2, second)) {
    return false;
  }
  static constexpr int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  // Thus 2000 is a leap year and 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int max_day = days_in[month - 1] + (month == 2 && leap ? 1 : 0);
  // Second 60 is allowed for leap seconds.
  if (day < 1 || day > max_day || hour > 23 || minute > 59 || second > 60) return false;
  if (pos < s.size() && s[pos] == '.') {
    size_t start = ++pos;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
    // A dot needs at least one digit after it.
    if (pos == start) return false;
  }
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) return pos + 1 == s.size();
  int off_h, off_m;
  if (!expect(s, pos, "+-") || !digits(s, pos, 2, off_h) || !expect(s, pos, ":") || !digits(s, pos, 2, off_m)) {
    return false;
  }
  // Text after the offset is refused: "+02:00" passes, "+02:000" does not.
  return off_h <= 23 && off_m <= 59 && pos == s.size();
}

Result<Update> parse_manifest(std::string_view body, std::string_view platform) {
  // With exceptions off, a syntax error yields a discarded value, tested next.
  json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return manifest_error("the updater response is not a JSON object");

  Update update;
  auto version = required_string(doc, "version");
  if (!version) return version.error();
  // Parsing serves only as a check, with failure signalled by an exception; the version is stored
  // as sent.
  try {
    (void)context::SemVer::parse(version.value());
  } catch (const std::exception&) {
    return manifest_error("invalid value for `version`: " + version.value());
  }
  update.version = version.value();

  if (auto it = doc.find("notes"); it != doc.end() && !it->is_null()) {
    if (!it->is_string()) return manifest_error("invalid value for `notes`: " + shown(*it));
    update.notes = it->get<std::string>();
  }
  if (auto it = doc.find("pub_date"); it != doc.end() && !it->is_null()) {
    // The type test must come first, since get throws on a value that is not a string.
    if (!it->is_string() || !is_date_time(it->get<std::string>())) {
      return manifest_error("invalid value for `pub_date`: " + shown(*it));
    }
    update.pub_date = it->get<std::string>();
  }

  // Without `platforms`, url and signature come from the top level. With it, only the matching
  // entry is used and nothing falls back to the top level; a null `platforms` is an error.
  const json* entry = &doc;
  if (auto it = doc.find("platforms"); it != doc.end()) {
    if (!it->is_object()) return manifest_error("invalid value for `platforms`: " + shown(*it));
    auto found = it->find(std::string(platform));
    if (found == it->end()) {
      return manifest_error("the platform `" + std::string(platform) +
                            "` was not found on the response `platforms` object");
    }
    if (!found->is_object()) return manifest_error("invalid value for `platforms." + std::string(platform) + "`");
    // Points into doc, which therefore has to stay alive and unchanged until both fields are read.
    entry = &*found;
  }
  auto url = required_string(*entry, "url");
  if (!url) return url.error();
  auto signature = required_string(*entry, "signature");
  if (!signature) return signature.error();

  update.target = std::string(platform);
  update.download_url = std::move(url.value());
  update.signature = std::move(signature.value());
  update.raw_json = std::string(body);
  return update;
}

}  // namespace tessarune::updater
