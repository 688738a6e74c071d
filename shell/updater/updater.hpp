// Self-update: look up the manifest, download, verify the minisign signature, replace the program file.
//
// Every call blocks (network and disk); run them off the main thread. An Updater is
// immutable after construction, so one instance may serve several threads.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "updater/http.hpp"
#include "updater/manifest.hpp"
#include "updater/result.hpp"

namespace tessarune::context {
struct AppContext;
}

namespace tessarune::updater {

// "update endpoint did not respond with a successful status code"
extern const char* const kEndpointStatusError;

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;           // base64 of the minisign public key file
  std::string current_version;  // the running version
  std::string target = "linux";
  std::string arch = host_arch();
  // The program file an install replaces. Empty: the running program, as it is when the Updater is made.
  std::filesystem::path executable;
  RequestOptions manifest_request{"application/json", 1 << 20, std::chrono::seconds(30),
                                  std::chrono::seconds(60), std::chrono::seconds(30)};
  RequestOptions download_request{"application/octet-stream", std::uint64_t{1} << 30, std::chrono::seconds(30),
                                  std::chrono::seconds(60 * 60), std::chrono::seconds(60)};
};

// Endpoints, key and running version from the application context.
UpdaterSettings settings_from_context(const context::AppContext& ctx);

struct DownloadEvent {
  enum class Kind { Started, Progress, Finished };
  Kind kind;
  std::optional<std::uint64_t> content_length;  // Started: when the server told it
  std::uint64_t chunk_length = 0;               // Progress
};
using ProgressFn = std::function<void(const DownloadEvent&)>;

// A downloaded update whose signature has verified, held in a private (0600) file
// beside the program file. The file is removed when this is destroyed uninstalled.
class VerifiedDownload {
 public:
  VerifiedDownload() = default;
  VerifiedDownload(VerifiedDownload&& other) noexcept;
  VerifiedDownload& operator=(VerifiedDownload&& other) noexcept;
  ~VerifiedDownload();

  bool valid() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return temp_; }
  std::uint64_t size() const { return size_; }
  const std::string& version() const { return version_; }

 private:
  friend class Updater;
  void discard();

  int fd_ = -1;
  std::filesystem::path temp_;
  std::filesystem::path target_;
  std::uint64_t size_ = 0;
  std::string version_;
};

class Updater {
 public:
  explicit Updater(UpdaterSettings settings, std::shared_ptr<HttpClient> http = make_http_client());

  // Asks each endpoint in turn. No value: no newer version (or status 204).
  Result<std::optional<Update>> check() const;
  // Downloads and verifies; nothing outside the private temporary file is written.
  Result<VerifiedDownload> download(const Update& update, const ProgressFn& progress = {}) const;
  // Atomically replaces the program file with a verified download.
  Result<void> install(VerifiedDownload download) const;
  Result<void> download_and_install(const Update& update, const ProgressFn& progress = {}) const;

  // The program file installs replace, after checking that it can be replaced.
  Result<std::filesystem::path> install_target() const;

  const UpdaterSettings& settings() const { return settings_; }

 private:
  UpdaterSettings settings_;
  std::shared_ptr<HttpClient> http_;
};

}  // namespace tessarune::updater
