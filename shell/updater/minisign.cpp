/*
 * Turns minisign key and signature text into fixed-size structs, then checks a file against them
 * with libsodium. The base64 entry points undo one outer layer and hand the text to the line
 * parsers, which report malformed input as a Signature error. A Verifier takes the file's chunks
 * in order through update() and gives its verdict in finish(), with the hash state carried between
 * the calls. verify() runs that same sequence for bytes already in memory.
 */
#include "updater/minisign.hpp"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace tessarune::updater::minisign {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// The header reserves 512 raw bytes for this state; a larger libsodium state would overrun them,
// so the build stops here instead.
static_assert(sizeof(crypto_generichash_state) <= 512);

void init_sodium() {
  // sodium_init is idempotent and thread-safe; a failure leaves no usable RNG, which
  // verification does not need, so only the first call matters.
  static const int once = sodium_init();
  (void)once;
}

Error bad(std::string message) { return make_error(ErrorKind::Signature, std::move(message)); }

// Accepts padded standard base64 only. `ignore` lists characters to skip; null skips none, so a
// stray space inside a key line fails.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text, const char* ignore) {
  // Rounds up to cover a partial group: 10 characters give 10 / 4 * 3 + 3 = 9 bytes of room for at
  // most 7 decoded ones.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  size_t len = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at the first foreign character and still reports
  // success, so the position must be compared with the end of the text.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), ignore, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(len);
  return out;
}

// Lines without their "\n" / "\r\n"; one trailing newline is allowed.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // "a\nb\n" gives two lines, but "a\nb\n\n" gives three and then fails the parsers' exact line
  // counts. Empty text gives one empty line.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

std::string key_id_hex(const KeyId& id) {
  // minisign prints the id as a little-endian 64-bit number, without leading zeros.
  std::uint64_t value = 0;
  // Going from the last byte down leaves id[0] lowest: bytes 01 02 followed by zeros become 0x0201
  // and print as "201".
  for (size_t i = id.size(); i-- > 0;) value = (value << 8) | id[i];
  // Sixteen hex digits for 64 bits, plus the terminator.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
  return buf;
}

Result<PublicKey> parse_public_key(std::string_view file_text) {
  init_sodium();
  auto lines = split_lines(file_text);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted)) {
    return bad("the updater public key is not a minisign public key");
  }
  auto raw = base64_decode(lines[1], nullptr);
  // Algorithm tag, key id and key make 42 bytes; the exact size is what keeps the fixed offsets of
  // the copies below in range.
  if (!raw || raw->size() != 2 + 8 + 32) return bad("the updater public key is not a minisign public key");
  // A key is tagged "Ed" even when its signatures are prehashed, so "ED" is refused here but
  // accepted in parse_signature().
  if ((*raw)[0] != 'E' || (*raw)[1] != 'd') return bad("the updater public key uses an unsupported algorithm");
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

Result<PublicKey> parse_public_key_base64(std::string_view text) {
  init_sodium();
  // Line breaks and blanks are tolerated in this outer layer only; the key line inside is decoded
  // without skipping.
  auto raw = base64_decode(text, " \t\r\n");
  if (!raw) return bad("the updater public key is not valid base64");
  return parse_public_key(std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()));
}

Result<Signature> parse_signature(std::string_view file_text) {
  init_sodium();
  auto lines = split_lines(file_text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return bad("the update's signature is not a minisign signature");
  }
  auto sig = base64_decode(lines[1], nullptr);
  auto global = base64_decode(lines[3], nullptr);
  // The file's signature line holds 2 + 8 + 64 = 74 bytes, while the trusted comment's signature
  // is a bare 64 without tag or id.
  if (!sig || sig->size() != 2 + 8 + 64 || !global || global->size() != 64) {
    return bad("the update's signature is not a minisign signature");
  }
  Signature out;
  if ((*sig)[0] == 'E' && (*sig)[1] == 'd') {
    out.algorithm = Algorithm::Legacy;
  } else if ((*sig)[0] == 'E' && (*sig)[1] == 'D') {
    out.algorithm = Algorithm::Prehashed;
  } else {
    return bad("the update's signature uses an unsupported algorithm");
  }
  std::memcpy(out.key_id.data(), sig->data() + 2, 8);
  std::memcpy(out.signature.data(), sig->data() + 10, 64);
  // The text must stay byte for byte as signed, because finish() rebuilds the signed message from
  // it.
  out.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  std::memcpy(out.global_signature.data(), global->data(), 64);
  return out;
}

Result<Signature> parse_signature_base64(std::string_view text) {
  init_sodium();
  auto raw = base64_decode(text, " \t\r\n");
  if (!raw) return bad("the update's signature is not valid base64");
  return parse_signature(std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()));
}

Verifier::Verifier(const PublicKey& key, const Signature& signature) : key_(key), signature_(signature) {
  init_sodium();
  // Unkeyed, with the 64-byte output length that finish() must ask for again. It is set up for the
  // legacy form too, which leaves it unused.
  crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(state_), nullptr, 0,
                          crypto_generichash_BYTES_MAX);
}

Verifier::~Verifier() { sodium_memzero(state_, sizeof state_); }

void Verifier::update(std::span<const std::uint8_t> chunk) {
  // Lets callers feed chunks without asking which form the signature has.
  if (signature_.algorithm != Algorithm::Prehashed) return;
  crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(state_), chunk.data(), chunk.size());
}

Result<void> Verifier::finish(std::span<const std::uint8_t> whole_file) {
  // The id is only a label that the signature does not cover. Comparing it first gives a clearer
  // message; the checks below decide.
  if (signature_.key_id != key_.key_id) {
    return bad("the update was signed with key id " + key_id_hex(signature_.key_id) +
               ", not with the updater public key's id " + key_id_hex(key_.key_id));
  }
  int rc;
  if (signature_.algorithm == Algorithm::Prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    // This ends the hash state, so finish() is called once, after the last update().
    crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(state_), hash.data(), hash.size());
    rc = crypto_sign_verify_detached(signature_.signature.data(), hash.data(), hash.size(), key_.key.data());
  } else {
    rc = crypto_sign_verify_detached(signature_.signature.data(), whole_file.data(), whole_file.size(),
                                     key_.key.data());
  }
  if (rc != 0) return bad("the update's signature does not match the downloaded file");

  // The second signature covers the 64 signature bytes followed by the comment, which ties the
  // comment to this file: a 20-byte comment gives an 84-byte message.
  std::vector<std::uint8_t> signed_comment(signature_.signature.begin(), signature_.signature.end());
  signed_comment.insert(signed_comment.end(), signature_.trusted_comment.begin(), signature_.trusted_comment.end());
  if (crypto_sign_verify_detached(signature_.global_signature.data(), signed_comment.data(), signed_comment.size(),
                                  key_.key.data()) != 0) {
    return bad("the update's trusted comment does not match its signature");
  }
  return {};
}

Result<void> verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data) {
  Verifier v(key, signature);
  // The data goes to both calls because the prehashed form reads it here and the legacy form in
  // finish().
  v.update(data);
  return v.finish(data);
}

}  // namespace tessarune::updater::minisign
