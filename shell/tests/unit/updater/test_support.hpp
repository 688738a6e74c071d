// Helpers for the updater tests: temporary folders, minisign key pairs made with the
// minisign tool, and the loopback HTTPS fixture server.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessarune::updater::testing {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& data);
std::string base64(const std::string& data);
std::string base64_decode(const std::string& text);

// Lines of a minisign file, without their newlines, and back.
std::vector<std::string> lines_of(const std::string& text);
std::string join_lines(const std::vector<std::string>& lines);
// Decodes base64 line `index`, lets `edit` change the bytes, encodes it back.
std::string edit_line(const std::string& text, size_t index, const std::function<void(std::string&)>& edit);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs a program with stdin from /dev/null; returns its exit status (-1 if it could not run).
int run(const std::vector<std::string>& argv);

// An unencrypted minisign key pair made by the minisign tool in `dir`.
struct KeyPair {
  fs::path public_file;
  fs::path secret_file;
  std::string public_text() const { return read_file(public_file); }
  // The updater's `pubkey` setting for this key.
  std::string pubkey_setting() const { return base64(public_text()); }
};
KeyPair make_key_pair(const fs::path& dir, const std::string& name);

// Signs `file` and returns the signature file's text ("ED" unless `legacy`).
std::string sign(const KeyPair& key, const fs::path& file, bool legacy, const std::string& trusted_comment = "timestamp:1 file:update");

// The fixture server of fixture_server.py, for the lifetime of the object.
class HttpsServer {
 public:
  HttpsServer();
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  std::string url(const std::string& path) const;  // https://127.0.0.1:<port><path>
  fs::path www() const { return root_.path() / "www"; }
  std::string ca_pem() const { return read_file(root_.path() / "ca.pem"); }
  std::vector<std::string> requests() const;  // paths requested so far
  int port() const { return port_; }

 private:
  TempDir root_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace tessarune::updater::testing
