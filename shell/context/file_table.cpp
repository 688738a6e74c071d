// Lookup in the packed file table and resolution of request paths on the local origin.
#include <brotli/decode.h>

#include <algorithm>

#include "context/packed_table.hpp"

namespace tessarune::context {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Replaces each maximal invalid subsequence with U+FFFD, as browsers' UTF-8 decoders do.
std::string sanitize_utf8(std::string_view in) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      out += char(b);
      ++i;
      continue;
    }
    int need = 0;
    // The allowed range for the next byte. Some lead bytes narrow it for the first continuation
    // byte only, which is why the loop resets it after each accepted byte.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;  // overlong
      if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;  // overlong
      if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      out += kReplacement;  // stray continuation byte, C0/C1 (overlong) or F5..FF
      ++i;
      continue;
    }
    // For E2 82 41, 82 is accepted and 41 is not, so one replacement is written for the first two
    // bytes and 41 is then read as "A". Since j starts past i, every round moves forward.
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= in.size()) { ok = false; break; }
      auto c = static_cast<unsigned char>(in[j]);
      if (c < lo || c > hi) { ok = false; break; }
      lo = 0x80, hi = 0xBF;
    }
    if (ok) {
      out.append(in.substr(i, j - i));
    } else {
      out += kReplacement;  // the offending byte (at j) starts the next round
    }
    i = j;
  }
  return out;
}

}  // namespace

// Decodes in a single pass, so "%2541" becomes "%41" and not "A". A "%" without two hex digits
// after it is kept as it stands. UTF-8 is checked only once all bytes are joined, because one
// character may span several escapes: "%C3%A9" is a single letter.
std::string percent_decode_utf8(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    int h, l;
    if (text[i] == '%' && i + 2 < text.size() && (h = hex_value(text[i + 1])) >= 0 &&
        (l = hex_value(text[i + 2])) >= 0) {
      bytes += char(h * 16 + l);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return sanitize_utf8(bytes);
}

// Tries the path as it is, then with ".html", then as a folder with an index, and otherwise falls
// back to "/index.html". A request for "/docs/" tries "/docs", "/docs.html" and
// "/docs/index.html". The fallback itself is not looked up, so the caller must allow for its
// absence.
std::string resolve_request_path(const FileTable& files, std::string_view request_path) {
  // A raw path has no unescaped '?' or '#'; cut them off should a caller pass the whole target.
  request_path = request_path.substr(0, request_path.find_first_of("?#"));
  // Decoding comes after the cut, so an escaped "%3F" stays in the name as a question mark instead
  // of starting a query.
  std::string decoded = percent_decode_utf8(request_path);
  std::string_view path = decoded;
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) path = "index.html";

  std::string key = "/";
  key += path;
  if (files.contains(key)) return key;
  key += ".html";
  if (files.contains(key)) return key;
  // Takes off the five characters of ".html" again before the folder form is tried.
  key.resize(key.size() - 5);
  key += "/index.html";
  if (files.contains(key)) return key;
  return "/index.html";
}

// Binary search, which relies on the entries being sorted by path in byte order. lower_bound gives
// the first path not below the key, so equality still has to be checked.
const PackedEntry* PackedFileTable::find(std::string_view key) const {
  auto entries = table_.entries;
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const PackedEntry& e, std::string_view k) { return e.path < k; });
  return it != entries.end() && it->path == key ? &*it : nullptr;
}

std::optional<std::vector<std::uint8_t>> PackedFileTable::inflate(const PackedEntry& entry) const {
  // Written as a subtraction because offset + size could overflow; the first test keeps the
  // difference from going below zero. With a blob of 100 bytes, offset 90 and size 20 fail, since
  // only 10 remain.
  if (entry.offset > table_.blob_size || entry.size > table_.blob_size - entry.offset) return std::nullopt;
  std::vector<std::uint8_t> out(entry.raw_size);
  // Passed in as the room available and set by the decoder to the bytes written, so a stream that
  // unpacks to less than raw_size is refused as well.
  std::size_t out_size = out.size();
  auto result = BrotliDecoderDecompress(entry.size, table_.blob + entry.offset, &out_size, out.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != entry.raw_size) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> PackedFileTable::lookup(std::string_view key) const {
  const PackedEntry* entry = find(key);
  if (!entry) return std::nullopt;
  return inflate(*entry);
}

bool PackedFileTable::contains(std::string_view key) const { return find(key) != nullptr; }

std::vector<std::string_view> PackedFileTable::keys() const {
  std::vector<std::string_view> out;
  out.reserve(table_.entries.size());
  for (const auto& e : table_.entries) out.push_back(e.path);
  return out;
}

std::span<const std::string_view> PackedFileTable::script_hashes() const { return table_.script_hashes; }

std::optional<Served> PackedFileTable::serve(std::string_view request_path) const {
  Served served;
  served.key = resolve_request_path(*this, request_path);
  const PackedEntry* entry = find(served.key);
  if (!entry) return std::nullopt;  // no "/index.html" in the table
  auto body = inflate(*entry);
  if (!body) return std::nullopt;
  served.body = std::move(*body);
  // Judged by the key that answered, not by the request: "/docs" served from "/docs.html" is typed
  // as HTML.
  served.content_type = content_type_for(served.key, served.body);
  return served;
}

}  // namespace tessarune::context
