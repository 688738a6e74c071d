/*
 * Reads and writes the bridge's JSON, and carries bytes inside it as base64 in an object whose
 * single key is "$b64". Parsing refuses duplicate keys and nesting that is too deep as well as bad
 * syntax, and leaves the reason in error. bytes_value and bytes_from are the two ends of the byte
 * form; the decoder beneath accepts only text that the encoder could have produced.
 */
#include "bridge/json.hpp"

#include <unordered_set>

namespace tessarune::bridge {

std::optional<Json> parse_json(std::string_view text, std::string& error) {
  // The callback sees every key; a stack of key sets catches duplicates, which the
  // library would otherwise resolve silently (last one wins).
  std::vector<std::optional<std::unordered_set<std::string>>> scopes;
  std::string problem;
  auto cb = [&](int, nlohmann::detail::parse_event_t ev, Json& parsed) {
    using E = nlohmann::detail::parse_event_t;
    // The first problem is kept and the remaining text is just read through, so a syntax error
    // further on is reported in its place. The callback keeps returning true because false would
    // make the library discard values.
    if (!problem.empty()) return true;
    switch (ev) {
      case E::object_start:
      case E::array_start:
        // Tested before the push, so kMaxDepth nested containers are accepted and one more is not.
        if (scopes.size() >= static_cast<std::size_t>(kMaxDepth)) {
          problem = "nesting deeper than " + std::to_string(kMaxDepth);
          return true;
        }
        // Arrays push an entry without a key set, so that each end event pops its own container.
        if (ev == E::object_start) scopes.emplace_back(std::in_place);
        else scopes.emplace_back(std::nullopt);
        break;
      case E::object_end:
      case E::array_end:
        if (!scopes.empty()) scopes.pop_back();
        break;
      case E::key:
        if (!scopes.empty() && scopes.back() && !scopes.back()->insert(parsed.get<std::string>()).second)
          problem = "duplicate key \"" + parsed.get<std::string>() + "\"";
        break;
      case E::value:
        break;
    }
    return true;
  };
  Json out;
  try {
    out = Json::parse(text.begin(), text.end(), cb, /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (const Json::exception& e) {
    error = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix: the text is for people.
    if (auto p = error.find("] "); error.starts_with("[json.exception.") && p != std::string::npos)
      error.erase(0, p + 2);
    return std::nullopt;
  }
  if (!problem.empty()) {
    error = std::move(problem);
    return std::nullopt;
  }
  return out;
}

// Writes one line and leaves non-ASCII text unescaped. Invalid UTF-8 is replaced, where the
// library's default would throw.
std::string to_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so the two must change together. '=' gives -1 like other foreign
// characters, which is how misplaced padding is refused.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (auto rest = bytes.size() - i) {
    // A single byte 0x4D splits into 19 and 16 and gives "TQ=="; two bytes fill a third character
    // and take one '='.
    std::uint32_t n = bytes[i] << 16;
    if (rest == 2) n |= bytes[i + 1] << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  // Empty text passes and gives an empty vector, not nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int a = sextet(text[i]), b = sextet(text[i + 1]);
    if (a < 0 || b < 0) return std::nullopt;
    // '=' counts as padding only at the end of the last group. "TQ==" has b = 16, whose low four
    // bits are zero, and gives 0x4D; "TR==" has b = 17 and is refused.
    int pad = 0;
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    int c = pad == 2 ? 0 : sextet(text[i + 2]);
    int d = pad >= 1 ? 0 : sextet(text[i + 3]);
    if (c < 0 || d < 0) return std::nullopt;
    // Canonical form only: the bits that padding leaves over must be zero.
    if ((pad == 2 && (b & 15)) || (pad == 1 && (c & 3))) return std::nullopt;
    std::uint32_t n = (a << 18) | (b << 12) | (c << 6) | d;
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

Json bytes_value(std::span<const std::uint8_t> bytes) {
  Json out = Json::object();
  out["$b64"] = base64_encode(bytes);
  return out;
}

bool is_bytes_value(const Json& value) {
  // The size test comes before begin() is read, and makes an object with further keys ordinary
  // data. The value's type is left to bytes_from.
  return value.is_object() && value.size() == 1 && value.begin().key() == "$b64";
}

std::optional<std::vector<std::uint8_t>> bytes_from(const Json& value) {
  if (!is_bytes_value(value) || !value.begin().value().is_string()) return std::nullopt;
  return base64_decode(value.begin().value().get_ref<const std::string&>());
}

}  // namespace tessarune::bridge
