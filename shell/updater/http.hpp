// The updater's HTTP layer: HTTPS GET only, behind an interface so tests can fake it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "updater/result.hpp"

namespace tessarune::updater {

struct RequestOptions {
  std::string accept;                       // Accept header; empty: none
  std::uint64_t max_body_bytes = 1 << 20;   // a larger successful body fails with ErrorKind::TooLarge
  std::chrono::seconds connect_timeout{30};
  std::chrono::seconds total_timeout{60};   // whole request, redirects included
  std::chrono::seconds stall_timeout{30};   // no byte received for this long
};

// Receives the body of a successful (2xx) response only; other bodies are dropped.
class BodySink {
 public:
  virtual ~BodySink() = default;
  // Once, before the first chunk (also for an empty body). Returning false aborts.
  virtual bool begin(std::optional<std::uint64_t> content_length) = 0;
  // Returning false aborts the transfer.
  virtual bool write(std::span<const std::uint8_t> chunk) = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // GET of an https:// address, following up to 10 redirects, each of which must be
  // https:// too. Returns the final status code; a transport failure, a refused
  // address, a time-out or an over-size body is an error. Blocks; thread-safe.
  virtual Result<long> get(const std::string& url, const RequestOptions& options, BodySink& sink) = 0;
};

struct HttpClientOptions {
  // PEM of the only certificate authority to trust instead of the system's. Empty in
  // shipping builds; tests set it to their own loopback CA.
  std::string trusted_ca_pem;
  std::string user_agent = "Tessarune-Updater";
};

// On libsoup 3, which the web engine already brings into the process.
std::shared_ptr<HttpClient> make_http_client(HttpClientOptions options = {});

}  // namespace tessarune::updater
