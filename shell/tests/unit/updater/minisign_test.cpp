/*
 * Checks the parsing and verification of minisign keys and signatures against files made by the
 * real minisign tool. The suite set-up makes two key pairs and signs one payload in both the
 * prehashed and the legacy form, once for all tests. The tests share these fixtures and must not
 * change them, so those that need damaged input spoil copies. Most inputs then take the same path:
 * parse the key, parse the signature, verify the data.
 */
#include "updater/minisign.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "test_support.hpp"

namespace tessarune::updater::minisign {
namespace {

using testing::KeyPair;
using testing::TempDir;

using testing::edit_line;
using testing::lines_of;

std::string join(const std::vector<std::string>& lines) { return testing::join_lines(lines); }
std::string decode(const std::string& b64) { return testing::base64_decode(b64); }

// Running the tool is slow compared with the checks, so its output is kept in static members for
// the whole suite.
class MinisignTest : public ::testing::Test {
 protected:
  // A failure here must fail every test: gtest would report the tests as skipped.
  static void SetUpTestSuite() {
    // An exception is kept as text here, and SetUp then fails each test with it.
    try {
      dir_ = std::make_unique<TempDir>();
      a_ = testing::make_key_pair(dir_->path(), "a");
      b_ = testing::make_key_pair(dir_->path(), "b");
      file_ = dir_->path() / "payload.bin";
      // The explicit length of 17 keeps the NUL and the five bytes after it. Without it the string
      // would end after the 11 characters of "new program".
      testing::write_file(file_, std::string("new program\0bytes", 17));
      prehashed_ = testing::sign(a_, file_, false);
      // Both calls write the same .minisig path, so this one overwrites the first file. That does
      // no harm, because sign returns the text and the first signature is already in memory.
      legacy_ = testing::sign(a_, file_, true);
    } catch (const std::exception& e) {
      setup_error_ = e.what();
    }
  }
  void SetUp() override { ASSERT_TRUE(setup_error_.empty()) << setup_error_; }
  // Removes the directory with the keys and the payload, which the tests still read until this
  // point.
  static void TearDownTestSuite() { dir_.reset(); }

  // Returns the error of the first step that fails, so a caller can tell a parse failure from a
  // verification failure by its message.
  static Result<void> check(const std::string& pub_text, const std::string& sig_text, const std::string& data) {
    auto key = parse_public_key(pub_text);
    if (!key) return key.error();
    auto sig = parse_signature(sig_text);
    if (!sig) return sig.error();
    return verify(key.value(), sig.value(),
                  {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
  }

  static inline std::unique_ptr<TempDir> dir_;
  static inline KeyPair a_, b_;
  static inline std::filesystem::path file_;
  static inline std::string prehashed_, legacy_;
  static inline std::string setup_error_;
};

// The first two bytes of the decoded second line name the algorithm: ED for prehashed, Ed for
// legacy. This guards the other tests against running one form twice.
TEST_F(MinisignTest, ToolMakesBothForms) {
  EXPECT_EQ(decode(lines_of(prehashed_).at(1)).substr(0, 2), "ED");
  EXPECT_EQ(decode(lines_of(legacy_).at(1)).substr(0, 2), "Ed");
}

TEST_F(MinisignTest, AcceptsValidSignaturesOfBothForms) {
  const std::string data = testing::read_file(file_);
  for (const auto* sig : {&prehashed_, &legacy_}) {
    auto parsed = parse_signature_base64(testing::base64(*sig));
    ASSERT_TRUE(parsed) << parsed.error().message;
    // The set-up passes no trusted comment, so this is the default of sign. The parsed value
    // leaves out the "trusted comment: " prefix.
    EXPECT_EQ(parsed->trusted_comment, "timestamp:1 file:update");
    auto key = parse_public_key_base64(a_.pubkey_setting());
    ASSERT_TRUE(key) << key.error().message;
    auto ok = verify(key.value(), parsed.value(), {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    EXPECT_TRUE(ok) << ok.error().message;
  }
}

TEST_F(MinisignTest, KeyIdReadsAsMinisignPrintsIt) {
  const std::string pub = a_.public_text();
  auto key = parse_public_key(pub);
  ASSERT_TRUE(key);
  // "untrusted comment: minisign public key <ID>"
  const std::string first = lines_of(pub).at(0);
  // The ID is the last word of the comment line, so the text after the last space is compared.
  EXPECT_EQ(first.substr(first.rfind(' ') + 1), key_id_hex(key->key_id));
  // Little-endian, and without leading zeros, as minisign prints it.
  EXPECT_EQ(key_id_hex({0x0B, 0xBF, 0xC3, 0x73, 0xCF, 0xC7, 0x04, 0x00}), "4C7CF73C3BF0B");
  EXPECT_EQ(key_id_hex({}), "0");
}

TEST_F(MinisignTest, StreamingMatchesOneShot) {
  const std::string data = testing::read_file(file_);
  auto key = parse_public_key(a_.public_text());
  auto sig = parse_signature(prehashed_);
  ASSERT_TRUE(key && sig);
  Verifier v(key.value(), sig.value());
  // One byte per update is the finest split possible, so this shows that chunk borders do not
  // affect the result.
  for (char c : data) v.update({reinterpret_cast<const std::uint8_t*>(&c), 1});
  auto ok = v.finish();
  EXPECT_TRUE(ok) << ok.error().message;
}

// One way to break a valid set. The spoil function edits its arguments in place, and error_part
// must occur somewhere in the resulting message.
struct Refusal {
  const char* name;
  std::function<void(std::string& pub, std::string& sig, std::string& data)> spoil;
  const char* error_part;
};

TEST_F(MinisignTest, RefusesEverySpoiledPart) {
  // In a decoded key or signature line, bytes 0 and 1 are the algorithm, bytes 2 to 9 the key id,
  // and the rest the key or signature itself. Flipping raw[5] therefore breaks the id, and
  // flipping raw[40] the signature.
  const Refusal cases[] = {
      {"tampered file", [](auto&, auto&, auto& data) { data[0] ^= 1; }, "does not match the downloaded file"},
      {"appended byte", [](auto&, auto&, auto& data) { data += 'x'; }, "does not match the downloaded file"},
      {"other key pair", [](auto& pub, auto&, auto&) { pub = b_.public_text(); }, "signed with key id"},
      {"other key under the right id",
       [](auto& pub, auto&, auto&) {
         // Puts the id of the first key on the second key. The id comparison then passes, so only
         // the signature check itself can refuse it.
         const std::string id = decode(lines_of(a_.public_text()).at(1)).substr(2, 8);
         pub = edit_line(b_.public_text(), 1, [&](std::string& raw) { raw.replace(2, 8, id); });
       },
       "does not match the downloaded file"},
      {"signature's key id changed",
       [](auto&, auto& sig, auto&) { sig = edit_line(sig, 1, [](std::string& raw) { raw[5] ^= 1; }); },
       "signed with key id"},
      {"signature bytes changed",
       [](auto&, auto& sig, auto&) { sig = edit_line(sig, 1, [](std::string& raw) { raw[40] ^= 1; }); },
       "does not match the downloaded file"},
      {"trusted comment changed",
       [](auto&, auto& sig, auto&) {
         // The trusted comment is plain text, so it is replaced directly instead of through
         // edit_line, which expects base64.
         auto lines = lines_of(sig);
         lines[2] = "trusted comment: timestamp:2 file:update";
         sig = join(lines);
       },
       "trusted comment does not match"},
      {"global signature changed",
       [](auto&, auto& sig, auto&) { sig = edit_line(sig, 3, [](std::string& raw) { raw[0] ^= 1; }); },
       "trusted comment does not match"},
  };
  for (bool legacy : {false, true}) {
    for (const auto& c : cases) {
      // Fresh copies for each case keep one spoiled part from affecting the next.
      std::string pub = a_.public_text(), sig = legacy ? legacy_ : prehashed_, data = testing::read_file(file_);
      c.spoil(pub, sig, data);
      auto result = check(pub, sig, data);
      ASSERT_FALSE(result) << c.name << (legacy ? " (Ed)" : " (ED)");
      EXPECT_EQ(result.error().kind, ErrorKind::Signature);
      EXPECT_NE(result.error().message.find(c.error_part), std::string::npos)
          << c.name << ": " << result.error().message;
    }
  }
}

TEST_F(MinisignTest, RefusesMalformedKeysAndSignatures) {
  const std::string pub = a_.public_text();
  const std::string sig = prehashed_;
  const auto pub_lines = lines_of(pub);
  const auto sig_lines = lines_of(sig);
  struct Case {
    const char* name;
    bool is_key;
    std::string text;
    const char* error_part;
  };
  // The short key is cut to 40 characters, a whole number of base64 groups. It still decodes, to
  // 30 bytes, so it is the length check that must refuse it.
  const Case cases[] = {
      {"key: key line only", true, pub_lines[1] + "\n", "not a minisign public key"},
      {"key: no comment prefix", true, "comment\n" + pub_lines[1] + "\n", "not a minisign public key"},
      {"key: not base64", true, pub_lines[0] + "\n!!!!\n", "not a minisign public key"},
      {"key: short", true, pub_lines[0] + "\n" + pub_lines[1].substr(0, 40) + "\n", "not a minisign public key"},
      {"key: other algorithm", true, edit_line(pub, 1, [](std::string& r) { r[1] = 'X'; }), "unsupported algorithm"},
      {"sig: three lines", false, sig_lines[0] + "\n" + sig_lines[1] + "\n" + sig_lines[2] + "\n",
       "not a minisign signature"},
      {"sig: no trusted comment prefix", false,
       join({sig_lines[0], sig_lines[1], "comment: x", sig_lines[3]}), "not a minisign signature"},
      {"sig: short global signature", false,
       edit_line(sig, 3, [](std::string& r) { r.resize(60); }), "not a minisign signature"},
      {"sig: other algorithm", false, edit_line(sig, 1, [](std::string& r) { r[1] = 'X'; }),
       "unsupported algorithm"},
  };
  for (const auto& c : cases) {
    // Starts with a kind that the check below rejects, so the test passes only if a parser's error
    // replaces it.
    Error error{ErrorKind::Network, {}};
    if (c.is_key) {
      auto r = parse_public_key(c.text);
      ASSERT_FALSE(r) << c.name;
      error = r.error();
    } else {
      auto r = parse_signature(c.text);
      ASSERT_FALSE(r) << c.name;
      error = r.error();
    }
    EXPECT_EQ(error.kind, ErrorKind::Signature) << c.name;
    EXPECT_NE(error.message.find(c.error_part), std::string::npos) << c.name << ": " << error.message;
  }
  EXPECT_FALSE(parse_public_key_base64("not base64 at all"));
  EXPECT_FALSE(parse_signature_base64("%%%"));
}

// The carriage return also follows the trusted comment, which is itself signed, so it has to be
// dropped before verification or a valid file would be refused.
TEST_F(MinisignTest, AcceptsCrLfFiles) {
  auto crlf = [](const std::string& text) {
    std::string out;
    for (const auto& l : lines_of(text)) out += l + "\r\n";
    return out;
  };
  auto ok = check(crlf(a_.public_text()), crlf(prehashed_), testing::read_file(file_));
  EXPECT_TRUE(ok) << ok.error().message;
}

}  // namespace
}  // namespace tessarune::updater::minisign
