// Minisign public keys and signatures, verified with libsodium.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "updater/result.hpp"

namespace tessarune::updater::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

enum class Algorithm {
  Legacy,     // "Ed": Ed25519 over the file itself
  Prehashed,  // "ED": Ed25519 over the file's BLAKE2b-512 hash
};

struct Signature {
  Algorithm algorithm = Algorithm::Prehashed;
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // without the "trusted comment: " prefix
  std::array<std::uint8_t, 64> global_signature{};
};

// The two-line public key file ("untrusted comment: ..." and the key line).
Result<PublicKey> parse_public_key(std::string_view file_text);
// The updater's `pubkey` setting: base64 of the public key file.
Result<PublicKey> parse_public_key_base64(std::string_view text);

// The four-line signature file.
Result<Signature> parse_signature(std::string_view file_text);
// A manifest's `signature` field: base64 of the signature file.
Result<Signature> parse_signature_base64(std::string_view text);

// Key id as minisign prints it (upper-case hex, no leading zeros).
std::string key_id_hex(const KeyId& id);

// Incremental verification, so a download need not sit in memory.
// The legacy form signs the whole file; it needs the bytes in one piece at the end,
// so callers pass them to finish() (an mmap of the downloaded file is fine).
class Verifier {
 public:
  Verifier(const PublicKey& key, const Signature& signature);
  ~Verifier();
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  bool needs_whole_file() const { return signature_.algorithm == Algorithm::Legacy; }
  // Prehashed only: feeds the next piece of the file.
  void update(std::span<const std::uint8_t> chunk);
  // Checks key id, the file's signature, then the trusted comment's signature.
  // `whole_file` is used for the legacy form only.
  Result<void> finish(std::span<const std::uint8_t> whole_file = {});

 private:
  PublicKey key_;
  Signature signature_;
  alignas(64) unsigned char state_[512];  // crypto_generichash_state, kept opaque here
};

// One-shot verification of bytes in memory.
Result<void> verify(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data);

}  // namespace tessarune::updater::minisign
