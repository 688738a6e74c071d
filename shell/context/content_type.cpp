// Content types of served files, from the extension and the leading bytes.
#include <algorithm>
#include <array>
#include <cstring>

#include "context/app_context.hpp"

namespace tessarune::context {
namespace {

// Extensions are stored in lower case without the dot, because content_type_for lowers the file's
// extension before it compares.
struct ByExtension {
  std::string_view ext;
  std::string_view type;
  bool text;  // a text format: its extension wins over byte signatures (ASCII magics like "ID3")
};

constexpr std::array kExtensions{
    ByExtension{"html", "text/html", true},
    ByExtension{"htm", "text/html", true},
    ByExtension{"js", "text/javascript", true},
    ByExtension{"mjs", "text/javascript", true},
    ByExtension{"cjs", "text/javascript", true},
    ByExtension{"css", "text/css", true},
    ByExtension{"json", "application/json", true},
    ByExtension{"map", "application/json", true},
    ByExtension{"webmanifest", "application/manifest+json", true},
    ByExtension{"txt", "text/plain", true},
    ByExtension{"xml", "application/xml", true},
    ByExtension{"svg", "image/svg+xml", true},
    ByExtension{"png", "image/png", false},
    ByExtension{"jpg", "image/jpeg", false},
    ByExtension{"jpeg", "image/jpeg", false},
    ByExtension{"gif", "image/gif", false},
    ByExtension{"webp", "image/webp", false},
    ByExtension{"avif", "image/avif", false},
    ByExtension{"ico", "image/x-icon", false},
    ByExtension{"mp3", "audio/mpeg", false},
    ByExtension{"wav", "audio/wav", false},
    ByExtension{"ogg", "audio/ogg", false},
    ByExtension{"m4a", "audio/mp4", false},
    ByExtension{"mp4", "video/mp4", false},
    ByExtension{"webm", "video/webm", false},
    ByExtension{"wasm", "application/wasm", false},
    ByExtension{"woff", "font/woff", false},
    ByExtension{"woff2", "font/woff2", false},
    ByExtension{"ttf", "font/ttf", false},
    ByExtension{"pdf", "application/pdf", false},
};

constexpr std::string_view kOctetStream = "application/octet-stream";

// The length is tested first, so a file shorter than the signature simply does not match. The
// offset allows a check further in than the first byte.
bool starts_with(std::span<const std::uint8_t> head, std::string_view magic, std::size_t at = 0) {
  return head.size() >= at + magic.size() && std::memcmp(head.data() + at, magic.data(), magic.size()) == 0;
}

// The literals carry the sv suffix because some contain zero bytes: taken as a C string, "\0asm"
// would have length 0 and match every file.
std::string_view by_signature(std::span<const std::uint8_t> h) {
  using namespace std::string_view_literals;
  if (starts_with(h, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (starts_with(h, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (starts_with(h, "GIF87a"sv) || starts_with(h, "GIF89a"sv)) return "image/gif";
  // RIFF is a container shared by several formats; the four bytes at offset 8, after the tag and
  // the chunk size, tell which one it is.
  if (starts_with(h, "RIFF"sv) && starts_with(h, "WEBP"sv, 8)) return "image/webp";
  if (starts_with(h, "RIFF"sv) && starts_with(h, "WAVE"sv, 8)) return "audio/wav";
  if (starts_with(h, "\0\0\1\0"sv)) return "image/x-icon";
  if (starts_with(h, "\0asm"sv)) return "application/wasm";
  if (starts_with(h, "ID3"sv)) return "audio/mpeg";
  // A frame starts with eleven set bits: all of the first byte and the top three of the second.
  // 0xFB passes, since 0xFB & 0xE0 is 0xE0, while JPEG's 0xD8 gives 0xC0 and does not.
  if (h.size() >= 2 && h[0] == 0xFF && (h[1] & 0xE0) == 0xE0) return "audio/mpeg";  // MPEG frame sync
  if (starts_with(h, "OggS"sv)) return "audio/ogg";
  if (starts_with(h, "wOFF"sv)) return "font/woff";
  if (starts_with(h, "wOF2"sv)) return "font/woff2";
  if (starts_with(h, "%PDF-"sv)) return "application/pdf";
  return {};
}

// Only the text is lowered, so the prefix must be given in lower case.
bool istarts_with(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// For files without an extension (such as the app-link files under /.well-known/): recognise markup and JSON, then plain text.
std::string_view by_text(std::span<const std::uint8_t> head) {
  // Only the first 512 bytes are judged; a control byte after them does not change the answer.
  std::string_view text(reinterpret_cast<const char*>(head.data()), std::min<std::size_t>(head.size(), 512));
  // A byte order mark is not whitespace, so if it stayed it would hide the "<" or "{" that the
  // tests below look for.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Any other control byte marks the file as binary. Bytes from 0x80 up are let through, so UTF-8
  // text still counts as text.
  for (unsigned char c : text)
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return {};
  auto start = text.find_first_not_of(" \t\r\n\f");
  // Nothing but whitespace is plain text, but an empty file gives no answer and ends up as
  // application/octet-stream.
  if (start == std::string_view::npos) return text.empty() ? std::string_view() : "text/plain";
  text.remove_prefix(start);
  if (istarts_with(text, "<!doctype html") || istarts_with(text, "<html")) return "text/html";
  if (istarts_with(text, "<svg")) return "image/svg+xml";
  if (istarts_with(text, "<?xml")) return "application/xml";
  if (text[0] == '{' || text[0] == '[') return "application/json";
  return "text/plain";
}

}  // namespace

// Asks in order: a text format's extension, the byte signature, any other known extension, and
// last a guess from the text. So JPEG bytes in a file named photo.png are served as image/jpeg.
// Without a slash, rfind gives npos and adding 1 wraps to 0, which keeps the whole path as the
// name.
std::string content_type_for(std::string_view path, std::span<const std::uint8_t> head) {
  auto name = path.substr(path.rfind('/') + 1);
  auto dot = name.rfind('.');
  std::string ext;
  // A dot at the start of the name does not begin an extension, so ".profile" has none, while
  // "a.min.JS" yields "js".
  if (dot != std::string_view::npos && dot > 0)
    for (char c : name.substr(dot + 1)) ext += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;

  const ByExtension* known = nullptr;
  for (const auto& e : kExtensions)
    if (e.ext == ext) known = &e;
  if (known && known->text) return std::string(known->type);
  if (auto t = by_signature(head); !t.empty()) return std::string(t);
  // Reached by formats that have no signature above, such as mp4, ttf or avif, and by files whose
  // bytes were not recognised.
  if (known) return std::string(known->type);
  // Text is guessed only when there is no extension; a file with an unknown one falls through to
  // application/octet-stream.
  if (ext.empty())
    if (auto t = by_text(head); !t.empty()) return std::string(t);
  return std::string(kOctetStream);
}

}  // namespace tessarune::context
