// The whole updater against a loopback HTTPS server: check, download, verify, install.
#include "updater/updater.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "test_support.hpp"

namespace tessarune::updater {
namespace {

namespace fs = std::filesystem;
using testing::KeyPair;
using testing::TempDir;

// Runs an Updater from check to install against one loopback HTTPS server and examines the program
// file and its folder afterwards. A test publishes a signed payload and a manifest under the
// server's www folder, gives the manifest's address to settings(), and calls check() before
// download() or download_and_install(), which need the update it returned. The server, the two key
// pairs and the serial number are shared by the whole suite, while each test gets its own folder
// holding an old program. Failure tests end by requiring that the folder and program are as they
// were.
const std::string kOldProgram = "#!/bin/sh\necho old program\n";

// The expensive parts are static because gtest builds a new fixture object for each test. What a
// test may modify, the program and its folder, is kept in ordinary members.
class UpdaterTest : public ::testing::Test {
 protected:
  // A failure here must fail every test: gtest would report the tests as skipped.
  static void SetUpTestSuite() {
    try {
      server_ = std::make_unique<testing::HttpsServer>();
      keys_ = std::make_unique<TempDir>();
      a_ = testing::make_key_pair(keys_->path(), "a");
      b_ = testing::make_key_pair(keys_->path(), "b");
    } catch (const std::exception& e) {
      // Kept as text so that SetUp can assert on it. The pointers may still be null at this point,
      // and no test body may run with them.
      setup_error_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    // Resetting is fine after a half-finished setup too, since an empty unique_ptr ignores it.
    server_.reset();
    keys_.reset();
  }

  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so nothing dereferences a null
    // server_.
    ASSERT_TRUE(setup_error_.empty()) << setup_error_;
    app_ = std::make_unique<TempDir>();
    program_ = app_->path() / "tessarune";
    testing::write_file(program_, kOldProgram);
    ::chmod(program_.c_str(), 0755);
    name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name becomes part of a file name and a URL path, and parameterised gtest names contain
    // slashes, which would point into a folder that does not exist.
    std::replace(name_.begin(), name_.end(), '/', '_');
    // The counter runs on across tests, so a name is not reused even when a test is repeated in
    // the same process, and no files from an earlier run are served by mistake.
    ++serial_;
    name_ += std::to_string(serial_);
  }

  // Describes an installation that should accept what publish() serves: the default 3.2.0 is newer
  // than 3.1.56, the architecture matches the manifest's linux-x86_64 entry, and the key is a_'s.
  // Tests of refusals start from this and change one thing.
  UpdaterSettings settings(const std::string& endpoint) const {
    UpdaterSettings s;
    s.endpoints = {endpoint};
    s.pubkey = a_.pubkey_setting();
    s.current_version = "3.1.56";
    s.arch = "x86_64";
    s.executable = program_;
    return s;
  }

  // Trust is limited to the authority the fixture server made for itself, as its certificate would
  // not pass with the system's authorities.
  static std::shared_ptr<HttpClient> client() { return make_http_client({.trusted_ca_pem = server_->ca_pem()}); }

  // Serves `payload` signed by `key`, and a manifest pointing at it. Returns the manifest's address.
  std::string publish(const std::string& payload, bool legacy, const std::string& version = "3.2.0") {
    const fs::path file = server_->www() / (name_ + ".bin");
    testing::write_file(file, payload);
    // The signature covers the file as it lies on disk, so the payload has to be written first. a_
    // signs because settings() hands out a_'s public key.
    const std::string sig = testing::sign(a_, file, legacy);
    return publish_manifest(version, server_->url("/" + name_ + ".bin"), testing::base64(sig));
  }

  // The values are pasted into the JSON without escaping, so they must not contain quotes or
  // backslashes. Base64 text and the addresses used here meet that.
  std::string publish_manifest(const std::string& version, const std::string& url, const std::string& signature) {
    const std::string body = R"({"version":")" + version +
                             R"(","notes":"n","pub_date":"2024-05-01T12:00:00Z","platforms":{"linux-x86_64":{"url":")" +
                             url + R"(","signature":")" + signature + R"("}}})";
    // There is one manifest per name_: a second call under the same name replaces the first, so an
    // updater has to check before the next one is published.
    testing::write_file(server_->www() / (name_ + ".json"), body);
    return server_->url("/" + name_ + ".json");
  }

  // The program is as it was and nothing else was left beside it.
  void expect_untouched() const {
    EXPECT_EQ(testing::read_file(program_), kOldProgram);
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(app_->path())) entries.push_back(e.path().filename());
    // Comparing the whole listing also catches a forgotten download, since downloads are stored in
    // the program's own folder. A test that puts more entries there must remove them before
    // calling this.
    EXPECT_EQ(entries, std::vector<std::string>{"tessarune"});
  }

  static inline std::unique_ptr<testing::HttpsServer> server_;
  static inline std::unique_ptr<TempDir> keys_;
  // The updater is normally told about a_ alone; b_ is for the wrong-key cases.
  static inline KeyPair a_, b_;
  static inline int serial_ = 0;
  static inline std::string setup_error_;
  std::unique_ptr<TempDir> app_;
  fs::path program_;
  std::string name_;
};

// Gives exactly `size` bytes if that is at least the 27 bytes of the script's two lines, and just
// those lines otherwise. For 100, 73 letters from a repeating alphabet follow. The size limits
// tested below depend on this being exact.
std::string new_program(size_t size = 300000) {
  std::string p = "#!/bin/sh\necho new program\n";
  for (size_t i = 0; p.size() < size; ++i) p += static_cast<char>('a' + i % 26);
  return p;
}

TEST_F(UpdaterTest, InstallsValidEdAndEDSignatures) {
  for (bool legacy : {true, false}) {
    SCOPED_TRACE(legacy ? "Ed" : "ED");
    // The first pass has already replaced the program; without the old text back, the second could
    // pass without installing anything.
    testing::write_file(program_, kOldProgram);
    const std::string payload = new_program();
    Updater updater(settings(publish(payload, legacy)), client());

    auto update = updater.check();
    // There are two layers to test: the outer result tells whether the check worked, the inner
    // optional whether an update is on offer. Hence the double dereference below.
    ASSERT_TRUE(update) << update.error().message;
    ASSERT_TRUE(update->has_value());
    EXPECT_EQ((*update)->version, "3.2.0");
    EXPECT_EQ((*update)->notes, "n");

    // Starts empty so that a missing Started event, or one without a length, differs from the
    // payload's size.
    std::optional<std::uint64_t> announced;
    std::uint64_t progressed = 0;
    int finished = 0;
    auto done = updater.download_and_install(**update, [&](const DownloadEvent& e) {
      if (e.kind == DownloadEvent::Kind::Started) announced = e.content_length;
      if (e.kind == DownloadEvent::Kind::Progress) progressed += e.chunk_length;
      if (e.kind == DownloadEvent::Kind::Finished) ++finished;
    });
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(testing::read_file(program_), payload);
    EXPECT_EQ(announced, payload.size());
    // Chunk lengths are increments, not running totals, so they must add up to the full 300000
    // bytes.
    EXPECT_EQ(progressed, payload.size());
    EXPECT_EQ(finished, 1);

    struct stat st {};
    ASSERT_EQ(::stat(program_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);  // the program's permissions, not the download's 0600
    // A single entry means the temporary download is gone and no backup of the old program stays
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(app_->path()), fs::directory_iterator()), 1);
  }
}

TEST_F(UpdaterTest, DownloadIsPrivateAndNothingChangesUntilInstall) {
  const std::string payload = new_program(5000);
  Updater updater(settings(publish(payload, false)), client());
  auto update = updater.check();
  ASSERT_TRUE(update && update->has_value());

  auto downloaded = updater.download(**update);
  ASSERT_TRUE(downloaded) << downloaded.error().message;
  // Copied now because the download object is moved into install() below, and the path is still
  // needed to see that the file is gone.
  const fs::path temp = downloaded->path();
  // expect_untouched() relies on this location to notice leftovers.
  EXPECT_EQ(temp.parent_path(), app_->path());
  struct stat st {};
  ASSERT_EQ(::stat(temp.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(testing::read_file(temp), payload);
  // A verified download alone must not touch the program; that is left to install().
  EXPECT_EQ(testing::read_file(program_), kOldProgram);

  auto installed = updater.install(std::move(downloaded).value());
  ASSERT_TRUE(installed) << installed.error().message;
  EXPECT_EQ(testing::read_file(program_), payload);
  EXPECT_FALSE(fs::exists(temp));
}

TEST_F(UpdaterTest, DroppedDownloadLeavesNothingBehind) {
  Updater updater(settings(publish(new_program(5000), false)), client());
  auto update = updater.check();
  ASSERT_TRUE(update && update->has_value());
  { auto downloaded = updater.download(**update); ASSERT_TRUE(downloaded); }
  // The download went out of scope in the block above without being installed, so this holds only
  // if destroying it deletes its temporary file.
  expect_untouched();
}

TEST_F(UpdaterTest, ProgressHandlerFailureStopsTheUpdate) {
  Updater updater(settings(publish(new_program(5000), false)), client());
  auto update = updater.check();
  ASSERT_TRUE(update && update->has_value());
  // One offer is used for three attempts, so a failed attempt must not spoil the next. Throwing at
  // Finished must also keep the old program, which means that event has to come before the
  // replacement.
  for (auto when : {DownloadEvent::Kind::Started, DownloadEvent::Kind::Progress, DownloadEvent::Kind::Finished}) {
    auto r = updater.download_and_install(**update, [&](const DownloadEvent& e) {
      if (e.kind == when) throw std::runtime_error("window gone");
    });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "the progress handler failed: window gone");
    expect_untouched();
  }
}

// How one refused download is set up.
struct Spoil {
  // Changed after signing, so an edit here makes the file disagree with its signature.
  std::string payload;  // bytes served at the manifest's address
  std::string signature;  // signature file text
  std::string url;
  // Any endpoint set by a case is overwritten, because the manifest is published after the case
  // has made its changes.
  UpdaterSettings settings;
  std::string signature_field;  // the manifest's `signature`; empty: base64 of `signature`
};

// One row of the refusal table: `spoil` receives a setup that would install and damages one aspect
// of it, so the expected error can be traced to that change.
struct RefusalCase {
  const char* name;
  bool legacy;
  std::function<void(Spoil&, const testing::HttpsServer&)> spoil;
  std::string error;  // whole message, or a part of it when `part`
  bool part = false;
};

TEST_F(UpdaterTest, RefusesBadDownloadsAndInstallsNothing) {
  const std::string payload = new_program(4096);
  const RefusalCase cases[] = {
      {"tampered file (ED)", false, [](Spoil& s, auto&) { s.payload[100] ^= 1; },
       "the update's signature does not match the downloaded file"},
      {"tampered file (Ed)", true, [](Spoil& s, auto&) { s.payload += "x"; },
       "the update's signature does not match the downloaded file"},
      {"wrong key", false, [](Spoil& s, auto&) { s.settings.pubkey = b_.pubkey_setting(); },
       "the update was signed with key id ", true},
      {"wrong key under the signer's key id", true,
       [](Spoil& s, auto&) {
         // b's key bytes presented under a's id: the id check passes, the signature must not.
         const std::string a_id = testing::base64_decode(testing::lines_of(a_.public_text()).at(1)).substr(2, 8);
         s.settings.pubkey = testing::base64(
             testing::edit_line(b_.public_text(), 1, [&](std::string& raw) { raw.replace(2, 8, a_id); }));
       },
       "the update's signature does not match the downloaded file"},
      {"wrong key id", false,
       [](Spoil& s, auto&) { s.signature = testing::edit_line(s.signature, 1, [](std::string& r) { r[2] ^= 0x5a; }); },
       "the update was signed with key id ", true},
      {"tampered trusted comment", false,
       [](Spoil& s, auto&) {
         // The text searched for is 18 characters long, so `pos` lands on the first character of
         // the comment. The leading newline keeps the search from matching inside "untrusted
         // comment: " on the first line.
         auto pos = s.signature.find("\ntrusted comment: ") + 18;
         // "timestamp:1" becomes "xtimestamp:1". The signature over the file itself still holds,
         // so the refusal has to come from the separate signature that covers the comment.
         s.signature.insert(pos, "x");
       },
       "the update's trusted comment does not match its signature"},
      {"tampered trusted comment (Ed)", true,
       [](Spoil& s, auto&) {
         auto pos = s.signature.find("\ntrusted comment: ") + 18;
         // Changes a letter without changing the length, so a check of the length would not be
         // enough.
         s.signature[pos] = 'T';
       },
       "the update's trusted comment does not match its signature"},
      {"redirect to http", false,
       [](Spoil& s, const testing::HttpsServer& srv) {
         // The redirect itself is answered over HTTPS and only its target is plain http, so
         // checking the manifest's address alone would let this through.
         s.url = srv.url("/redirect?to=http://127.0.0.1:" + std::to_string(srv.port()) + "/x.bin");
       },
       "the update server redirected to an address that is not HTTPS"},
      {"http address", false,
       [](Spoil& s, const testing::HttpsServer& srv) { s.url = "http://127.0.0.1:" + std::to_string(srv.port()) + "/x.bin"; },
       "the updater only fetches HTTPS addresses"},
      {"larger than the cap", false, [](Spoil& s, auto&) { s.settings.download_request.max_body_bytes = 4095; },
       "the update is larger than the limit of 4095 bytes"},
      {"larger than the cap, no length given", false,
       [](Spoil& s, auto&) {
         // Below the payload's 4096 bytes. With no announced length to compare, the limit has to
         // be applied to the bytes as they arrive.
         s.settings.download_request.max_body_bytes = 4000;
         // The last slash is the one before the file name, so "/x.bin" turns into
         // "/nolength/x.bin" on the same server.
         s.url.insert(s.url.rfind('/'), "/nolength");
       },
       "the update is larger than the limit of 4000 bytes"},
      {"download answers 404", false, [](Spoil& s, auto&) { s.url += ".missing"; },
       "update download did not respond with a successful status code"},
      {"stalled download", false,
       [](Spoil& s, const testing::HttpsServer& srv) {
         s.url = srv.url("/stall");
         // Keeps the test short; the limit must end the request although the connection stays
         // open.
         s.settings.download_request.stall_timeout = std::chrono::seconds(1);
       },
       "the update request timed out"},
      {"signature not base64", false, [](Spoil& s, auto&) { s.signature_field = "%%%"; },
       "the update's signature is not valid base64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets file names of its own, so it cannot be answered with the manifest or payload
    // of the one before.
    ++serial_;
    name_ = "refusal" + std::to_string(serial_);
    const fs::path file = server_->www() / (name_ + ".bin");
    // The untouched payload goes to disk first because sign() reads the file; the spoiled one
    // replaces it further down.
    testing::write_file(file, payload);
    Spoil s{payload, testing::sign(a_, file, c.legacy), server_->url("/" + name_ + ".bin"), {}, {}};
    s.settings = settings("");
    c.spoil(s, *server_);
    testing::write_file(file, s.payload);
    const std::string signature = s.signature_field.empty() ? testing::base64(s.signature) : s.signature_field;
    // The manifest is written last, as the case may have changed the address or the signature that
    // go into it.
    s.settings.endpoints = {publish_manifest("3.2.0", s.url, signature)};

    Updater updater(s.settings, client());
    auto update = updater.check();
    // The check has to succeed even for a spoiled update: the address, size and signature are
    // judged when downloading.
    ASSERT_TRUE(update) << update.error().message;
    ASSERT_TRUE(update->has_value());
    auto result = updater.download_and_install(**update);
    ASSERT_FALSE(result);
    // The key id messages go on with an id that depends on freshly made keys, so only their fixed
    // beginning can be compared.
    if (c.part) {
      EXPECT_NE(result.error().message.find(c.error), std::string::npos) << result.error().message;
    } else {
      EXPECT_EQ(result.error().message, c.error);
    }
    expect_untouched();
  }
}

TEST_F(UpdaterTest, FollowsHttpsRedirects) {
  const std::string payload = new_program(5000);
  const fs::path file = server_->www() / (name_ + ".bin");
  testing::write_file(file, payload);
  const std::string sig = testing::sign(a_, file, false);
  const std::string target = server_->url("/" + name_ + ".bin");
  struct Case {
    const char* name;
    std::string url;
  };
  // In the last case the first redirect leads to a second /redirect address, whose own target is
  // the file. Targets are placed in the query unescaped.
  const Case cases[] = {
      {"absolute", server_->url("/redirect?to=" + target)},
      {"relative to the server", server_->url("/redirect?to=/" + name_ + ".bin")},
      {"two hops", server_->url("/redirect?to=" + server_->url("/redirect?to=" + target))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the old program back so that each case has to show its own installation.
    testing::write_file(program_, kOldProgram);
    Updater updater(settings(publish_manifest("3.2.0", c.url, testing::base64(sig))), client());
    auto update = updater.check();
    ASSERT_TRUE(update && update->has_value());
    auto done = updater.download_and_install(**update);
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(testing::read_file(program_), payload);
  }
}

TEST_F(UpdaterTest, CheckOffersNothingOrFailsAndInstallsNothing) {
  struct Case {
    const char* name;
    std::string body;  // manifest served; empty: use `path`
    std::string path;
    // This also selects the assertions below: with no text here, check() must succeed and return
    // an empty optional.
    std::string error;  // empty: no update and no error
  };
  const std::string sig = "c2ln";
  // Builds a manifest with every field in place, so the version alone decides: 3.1.55 and 3.1.56
  // are both not newer than the installed 3.1.56.
  auto entry = [&](const std::string& version) {
    return R"({"version":")" + version + R"(","platforms":{"linux-x86_64":{"url":"https://127.0.0.1/x","signature":")" +
           sig + R"("}}})";
  };
  // The broken manifests announce 3.2.0, which is newer than the installed version, so having
  // nothing to offer cannot hide the faulty field. Some give `url` and `signature` at the top
  // level, others under `platforms`.
  const Case cases[] = {
      {"older version", entry("3.1.55"), "", ""},
      {"equal version", entry("3.1.56"), "", ""},
      {"204", "", "/status/204", ""},
      {"500", "", "/status/500", "update endpoint did not respond with a successful status code"},
      {"404", "", "/status/404", "update endpoint did not respond with a successful status code"},
      {"bad pub_date", R"({"version":"3.2.0","pub_date":"May 1st","url":"https://x","signature":"s"})", "",
       "invalid value for `pub_date`: May 1st"},
      {"no url", R"({"version":"3.2.0","platforms":{"linux-x86_64":{"signature":"s"}}})", "",
       "the `url` field was not set on the updater response"},
      {"no signature", R"({"version":"3.2.0","url":"https://x"})", "",
       "the `signature` field was not set on the updater response"},
      {"no platform", R"({"version":"3.2.0","platforms":{"windows-x86_64":{"url":"https://x","signature":"s"}}})", "",
       "the platform `linux-x86_64` was not found on the response `platforms` object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string endpoint = server_->url(c.path);
    // Cases without a body keep the address built from `path`, where the server answers with a
    // bare status.
    if (!c.body.empty()) {
      ++serial_;
      const std::string file = "check" + std::to_string(serial_) + ".json";
      testing::write_file(server_->www() / file, c.body);
      endpoint = server_->url("/" + file);
    }
    auto r = Updater(settings(endpoint), client()).check();
    if (c.error.empty()) {
      ASSERT_TRUE(r) << r.error().message;
      EXPECT_FALSE(r->has_value());
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().message, c.error);
    }
    expect_untouched();
  }
}

TEST_F(UpdaterTest, EndpointPlaceholdersReachTheServer) {
  fs::create_directories(server_->www() / "m" / "linux" / "x86_64");
  // Serves the installed version, so a successful check offers nothing and the manifest needs no
  // real download behind it.
  testing::write_file(server_->www() / "m" / "linux" / "x86_64" / "3.1.56.json",
                      R"({"version":"3.1.56","url":"https://x","signature":"s"})");
  // The middle placeholder is written with percent-encoded braces, as a URL library may store it,
  // so both spellings must be replaced.
  auto r = Updater(settings(server_->url("/m/{{target}}/%7B%7Barch%7D%7D/{{current_version}}.json")), client()).check();
  ASSERT_TRUE(r) << r.error().message;
  auto requests = server_->requests();
  // The server's list covers the whole suite, so the path is searched for instead of comparing the
  // complete list.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "/m/linux/x86_64/3.1.56.json"), requests.end());
}

TEST_F(UpdaterTest, TrustsOnlyTheGivenAuthority) {
  // Everything about this update is valid, so trust in the server's certificate is the one thing
  // that can make the check fail.
  const std::string endpoint = publish(new_program(100), false);
  testing::HttpsServer other;  // its authority did not sign this server's certificate
  struct Case {
    const char* name;
    std::shared_ptr<HttpClient> http;
  };
  const Case cases[] = {
      {"the system's authorities", make_http_client()},
      {"another authority", make_http_client({.trusted_ca_pem = other.ca_pem()})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Updater(settings(endpoint), c.http).check();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Network);
    // The error kind alone would also fit a refused connection; the word shows that the
    // certificate was the reason.
    EXPECT_NE(r.error().message.find("certificate"), std::string::npos) << r.error().message;
  }
}

TEST_F(UpdaterTest, RefusesProgramFilesItCannotReplace) {
  const std::string endpoint = publish(new_program(100), false);
  const fs::path dir = app_->path() / "dir";
  fs::create_directory(dir);
  const fs::path link = app_->path() / "link";
  // The link leads to a perfectly good program file and must still be refused.
  fs::create_symlink(program_, link);
  struct Case {
    fs::path executable;
    std::string error;
  };
  const Case cases[] = {
      {dir, "cannot install the update: " + dir.string() + " is not a single program file"},
      {link, "cannot install the update: " + link.string() + " is a symbolic link, not the program file itself"},
      {app_->path() / "missing", "cannot install the update: " + (app_->path() / "missing").string() +
                                     ": No such file or directory"},
  };
  for (const auto& c : cases) {
    auto s = settings(endpoint);
    s.executable = c.executable;
    Updater updater(s, client());
    auto update = updater.check();
    ASSERT_TRUE(update && update->has_value());
    // Counted after check(), which fetches the manifest itself. From here on no request may be
    // added, so the refusal has to come before the download starts.
    const auto before = server_->requests().size();
    auto r = updater.download_and_install(**update);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Install);
    EXPECT_EQ(r.error().message, c.error);
    EXPECT_EQ(server_->requests().size(), before) << "downloaded although it could not be installed";
  }
  // expect_untouched() accepts no entry besides the program, so the test's own additions have to
  // go first.
  fs::remove(dir);
  fs::remove(link);
  expect_untouched();
}

TEST_F(UpdaterTest, RefusesAProgramTheUserMayNotWrite) {
  // Root is not held back by permission bits, so the refusal expected below would not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  Updater updater(settings(publish(new_program(100), false)), client());
  auto update = updater.check();
  ASSERT_TRUE(update && update->has_value());
  ::chmod(program_.c_str(), 0555);
  // The program became read-only after the check, but its folder is still writable. Replacing the
  // file by renaming would therefore work, and the updater has to look at the file's own
  // permissions.
  auto r = updater.download_and_install(**update);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "cannot install the update: this user may not replace " + program_.string());
  ::chmod(program_.c_str(), 0755);
  expect_untouched();
}

TEST_F(UpdaterTest, FailedInstallRemovesTheDownloadAndKeepsTheProgram) {
  const std::string payload = new_program(5000);
  Updater updater(settings(publish(payload, true)), client());
  auto update = updater.check();
  ASSERT_TRUE(update && update->has_value());
  auto downloaded = updater.download(**update);
  ASSERT_TRUE(downloaded) << downloaded.error().message;
  const fs::path temp = downloaded->path();
  // The program file turned into something else meanwhile.
  fs::remove(program_);
  // A folder now has the program's name, a change that came after the download was verified, so
  // install() has to notice it by itself.
  fs::create_directory(program_);
  // The download is handed over by move, so its file must be cleaned up on failure as well; the
  // test no longer holds it.
  auto r = updater.install(std::move(downloaded).value());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::Install);
  EXPECT_FALSE(fs::exists(temp));
  // The folder must survive the failed install. expect_untouched() does not fit here because the
  // test itself removed the old program.
  EXPECT_TRUE(fs::is_directory(program_));
}

}  // namespace
}  // namespace tessarune::updater
