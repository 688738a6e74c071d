// Runs the packer itself: same input, same bytes out; script hashes as a browser computes them.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "fixture_table.hpp"

namespace fs = std::filesystem;
using tessarune::test::read_bytes;

namespace {

// Gives each test its own scratch folder and runs the real packer program in a shell, so the tests
// judge it by its exit status and the files it writes.
class Packer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("tessarune-packer-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that was killed may have left a folder of the same name.
    // Its files could make a failed pack look like a successful one.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Packs DIST as table "t" into OUT; returns the packer's exit status.
  int pack(const fs::path& dist, const fs::path& out, int jobs = 0, int quality = 11) {
    // The single quotes keep paths with spaces together as one argument. The packer's own output
    // is discarded, so failures here show only as an exit status.
    std::string cmd = std::string("'") + TSR_PACK_WEB + "' files --name t --dist '" + dist.string() +
                      "' --out-dir '" + out.string() + "' --quality " + std::to_string(quality) +
                      " --jobs " + std::to_string(jobs) + " --depfile '" + (out / "t.d").string() +
                      "' >/dev/null 2>&1";
    // system returns a wait status and not the bare exit code, which is why callers compare it
    // only with zero.
    return std::system(cmd.c_str());
  }

  static std::string text(const fs::path& p) {
    auto b = read_bytes(p);
    return {b.begin(), b.end()};
  }

  fs::path root_;
};

const char* const kOutputs[] = {"t_blob.bin", "t_blob.S", "t_index.cpp"};

TEST_F(Packer, SameInputSameBytes) {
  // One job and then eight: the order in which parallel workers finish must not show in the
  // output.
  ASSERT_EQ(pack(TSR_FIXTURE_DIST, root_ / "a", 1), 0);
  ASSERT_EQ(pack(TSR_FIXTURE_DIST, root_ / "b", 8), 0);

  // A copy made in reverse order, with other timestamps, somewhere else.
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(TSR_FIXTURE_DIST))
    if (e.is_regular_file()) files.push_back(e.path().lexically_relative(TSR_FIXTURE_DIST));
  // Sorting through reverse iterators gives descending order, so the copy is created in the
  // opposite order to a sorted listing.
  std::sort(files.rbegin(), files.rend());
  const fs::path copy = root_ / "copy" / "dist";
  for (const auto& f : files) {
    fs::create_directories((copy / f).parent_path());
    fs::copy_file(fs::path(TSR_FIXTURE_DIST) / f, copy / f);
    fs::last_write_time(copy / f, fs::file_time_type::clock::now() - std::chrono::hours(files.size()));
  }
  ASSERT_EQ(pack(copy, root_ / "c", 3), 0);

  for (const char* name : kOutputs) {
    SCOPED_TRACE(name);
    auto a = read_bytes(root_ / "a" / name);
    // A missing file reads as empty, and two missing files would compare equal. This check makes
    // sure there is something to compare.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, read_bytes(root_ / "b" / name));
    EXPECT_EQ(a, read_bytes(root_ / "c" / name));
  }

  // And the build's own table was packed from the same fixture into the same blob.
  auto blob = read_bytes(root_ / "a" / "t_blob.bin");
  const auto& fixture = tessarune::context::packed::fixture;
  if (fixture.blob_size == blob.size()) {  // development builds pack at a lower quality
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), fixture.blob));
  }
}

TEST_F(Packer, OutputFollowsTheContent) {
  const fs::path dist = root_ / "dist";
  fs::create_directories(dist / "assets");
  std::ofstream(dist / "index.html") << "<!doctype html>";
  std::ofstream(dist / "assets" / "a-12345678.js") << "one";
  ASSERT_EQ(pack(dist, root_ / "a"), 0);
  // The name and the length stay the same and only the content differs. Both the blob and the
  // index must still change, so neither may depend on names and sizes alone.
  std::ofstream(dist / "assets" / "a-12345678.js") << "two";
  ASSERT_EQ(pack(dist, root_ / "b"), 0);
  EXPECT_NE(read_bytes(root_ / "a" / "t_blob.bin"), read_bytes(root_ / "b" / "t_blob.bin"));
  EXPECT_NE(text(root_ / "a" / "t_index.cpp"), text(root_ / "b" / "t_index.cpp"));

  // The depfile names every file and folder, so any change re-runs the packer.
  std::string dep = text(root_ / "b" / "t.d");
  for (auto p : {dist, dist / "assets", dist / "index.html", dist / "assets" / "a-12345678.js"})
    EXPECT_NE(dep.find(fs::absolute(p).string()), std::string::npos) << p;
}

TEST_F(Packer, RefusesWhatIsNotAWebBuild) {
  fs::create_directories(root_ / "empty");
  // Files but no single page: every unknown path would have nothing to fall back to.
  fs::create_directories(root_ / "no-page" / "assets");
  std::ofstream(root_ / "no-page" / "assets" / "a-12345678.js") << "one";
  std::ofstream(root_ / "no-page" / "about.html") << "<!doctype html>";
  for (const char* dist : {"nowhere", "empty", "no-page"}) {
    SCOPED_TRACE(dist);
    EXPECT_NE(pack(root_ / dist, root_ / "out"), 0);
    // The three cases share one output folder, so an index left behind by a refused run would fail
    // this case and the ones after it.
    EXPECT_FALSE(fs::exists(root_ / "out" / "t_index.cpp"));
  }
}

TEST_F(Packer, LeavesOutTheBundlersManifest) {
  const fs::path dist = root_ / "dist";
  for (auto dir : {".vite", ".well-known", "assets/.vite"}) fs::create_directories(dist / dir);
  std::ofstream(dist / "index.html") << "<!doctype html>";
  std::ofstream(dist / ".vite" / "manifest.json") << R"({"index.html":{"file":"assets/a-12345678.js"}})";
  std::ofstream(dist / ".well-known" / "assetlinks.json") << "[]";
  std::ofstream(dist / "assets" / ".vite" / "kept.txt") << "only the top-level folder is the bundler's";
  ASSERT_EQ(pack(dist, root_ / "a"), 0);
  std::string index = text(root_ / "a" / "t_index.cpp");
  // The search begins with the opening quote of a key, so it finds only keys at the top level.
  // "/assets/.vite/kept.txt" does not match it and is expected to be present.
  EXPECT_EQ(index.find("\"/.vite/"), std::string::npos);
  for (auto key : {"\"/index.html\"", "\"/.well-known/assetlinks.json\"", "\"/assets/.vite/kept.txt\""})
    EXPECT_NE(index.find(key), std::string::npos) << key;
  // The folder is left out of the depfile too, so a change to the bundler's manifest alone does
  // not run the packer again.
  EXPECT_EQ(text(root_ / "a" / "t.d").find(fs::absolute(dist / ".vite").string()), std::string::npos);
}

// SHA-256("abc") from FIPS 180-2: ba7816bf...f20015ad, in base64.
TEST_F(Packer, ScriptHashOfAKnownVector) {
  const fs::path dist = root_ / "dist";
  fs::create_directories(dist);
  std::ofstream(dist / "index.html") << "<!doctype html>";
  std::ofstream(dist / "abc.js") << "abc";
  // It holds the same bytes as the script. If the hash were made for any file, the count below
  // would be 2 and not 1.
  std::ofstream(dist / "abc.json") << "abc";  // not a script
  ASSERT_EQ(pack(dist, root_ / "a"), 0);
  std::string index = text(root_ / "a" / "t_index.cpp");
  std::regex hash("'sha256-[^']*'");
  // The distance between the first match and the end iterator is the number of matches in the
  // index.
  auto n = std::distance(std::sregex_iterator(index.begin(), index.end(), hash), std::sregex_iterator());
  EXPECT_EQ(n, 1);
  // The hash stands in single quotes, as a content security policy writes it, inside the double
  // quotes of the generated C++ string.
  EXPECT_NE(index.find("\"'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='\""), std::string::npos);
}

TEST(ScriptHashes, OnePerScriptMatchingItsBytes) {
  ASSERT_GE(sodium_init(), 0);
  const auto& table = tessarune::test::fixture_table();
  std::vector<std::string> expected;
  // The expected hashes are collected in key order, and the comparison by position further down
  // relies on the table listing its own in the same order.
  for (auto key : table.keys()) {
    if (!key.ends_with(".js")) continue;
    // Keys begin with "/", so appending one to the fixture folder gives the path of the source
    // file.
    auto raw = read_bytes(std::string(TSR_FIXTURE_DIST) + std::string(key));
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, raw.data(), raw.size());
    // The libsodium macro counts the terminating NUL, so the buffer can be used as a C string
    // below.
    char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    expected.push_back("'sha256-" + std::string(b64) + "'");
  }
  ASSERT_EQ(expected.size(), 3u);  // two chunks and the service worker
  auto hashes = table.script_hashes();
  // The loop indexes both lists with one counter, so the test stops here when their lengths
  // differ.
  ASSERT_EQ(hashes.size(), expected.size());
  // A SHA-256 digest has 32 bytes, which take 44 base64 characters: 43 from the alphabet and one
  // "=" of padding.
  const std::regex format("'sha256-[A-Za-z0-9+/]{43}='");
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    // 53 is two quotes, the 7 characters of "sha256-" and the 44 of the digest.
    EXPECT_EQ(hashes[i].size(), 53u);
    EXPECT_TRUE(std::regex_match(std::string(hashes[i]), format));
    EXPECT_EQ(hashes[i], expected[i]);
  }
}

}  // namespace
