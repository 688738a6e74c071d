/*
 * Gives the updater tests their fixtures: file and base64 helpers, temporary directories, keys and
 * signatures from the minisign tool, and a local HTTPS server in a child process. Failures in
 * set-up helpers are thrown as exceptions, while run reports them through its return value. The
 * server process and the tests communicate through files in its root directory, one with the port
 * and one with the request log.
 */
#include "test_support.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tessarune::updater::testing {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string base64(const std::string& data) {
  // The length macro counts the terminating NUL: 3 input bytes need 4 characters plus 1, so 5.
  std::string out(sodium_base64_ENCODED_LEN(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string base64_decode(const std::string& text) {
  // Decoding shrinks the text, 4 characters to at most 3 bytes, so its own size is always enough
  // room.
  std::string out(text.size(), '\0');
  size_t len = 0;
  // With no end pointer given, libsodium also fails on trailing characters it cannot decode.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &len, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    throw std::runtime_error("bad base64 in a fixture");
  }
  out.resize(len);
  return out;
}

// A final newline does not add an empty line: "a\nb\n" and "a\nb" both give two lines. Carriage
// returns are kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    // Without a further newline the count becomes huge, and substr limits it to the rest of the
    // text.
    out.push_back(text.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Decodes the line at the zero-based index, lets edit change the raw bytes and encodes them again,
// so the text stays valid base64. An index past the end throws.
std::string edit_line(const std::string& text, size_t index, const std::function<void(std::string&)>& edit) {
  auto lines = lines_of(text);
  std::string raw = base64_decode(lines.at(index));
  edit(raw);
  lines[index] = base64(raw);
  return join_lines(lines);
}

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "tessarune-updater-XXXXXX").string();
  // mkdtemp replaces the X characters in the buffer itself, so tmpl holds the real name
  // afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code is used because a destructor must not throw.
  fs::remove_all(path_, ec);
}

// Returns the exit code of the program, 127 if it could not be started, or -1 if the fork failed
// or a signal ended it. Standard error stays connected, so the tool's messages remain visible.
int run(const std::vector<std::string>& argv) {
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait before the child has ended, so it is repeated.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

KeyPair make_key_pair(const fs::path& dir, const std::string& name) {
  KeyPair k{dir / (name + ".pub"), dir / (name + ".key")};
  // -W makes a key without a password, so the tool does not prompt for one, and -f lets it replace
  // existing files.
  if (run({TESSARUNE_MINISIGN, "-G", "-W", "-f", "-p", k.public_file, "-s", k.secret_file}) != 0) {
    throw std::runtime_error("minisign -G failed");
  }
  return k;
}

std::string sign(const KeyPair& key, const fs::path& file, bool legacy, const std::string& trusted_comment) {
  // The signature lands beside the signed file, and signing that file again overwrites it.
  fs::path sig = file.string() + ".minisig";
  std::vector<std::string> argv{TESSARUNE_MINISIGN, "-S", "-s", key.secret_file, "-m", file, "-x", sig, "-t",
                                trusted_comment};
  if (legacy) argv.push_back("-l");
  if (run(argv) != 0) throw std::runtime_error("minisign -S failed");
  return read_file(sig);
}

// Starts the server and waits for its port file, so the address is usable once the constructor
// returns.
HttpsServer::HttpsServer() {
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::execl(TESSARUNE_PYTHON, TESSARUNE_PYTHON, TESSARUNE_FIXTURE_SERVER, "--root", root_.path().c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const fs::path port_file = root_.path() / "port";
  for (int i = 0; i < 1200 && !fs::exists(port_file); ++i) {  // up to a minute on a busy machine
    int status = 0;
    // Notices a server that has already exited, so the test fails at once instead of waiting out
    // the full minute.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("the fixture server ended at start-up");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!fs::exists(port_file)) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("the fixture server did not start");
  }
  port_ = std::stoi(read_file(port_file));
}

// Waiting after the signal reaps the child and makes sure it has ended before root_ is destroyed.
HttpsServer::~HttpsServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

// The path must bring its own leading slash.
std::string HttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// Reads the log anew on each call. A log that does not exist yet gives an empty list.
std::vector<std::string> HttpsServer::requests() const {
  std::vector<std::string> out;
  std::ifstream in(root_.path() / "requests.log");
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace tessarune::updater::testing
