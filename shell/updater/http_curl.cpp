/*
 * Fetches an HTTPS address with libcurl and walks redirects by hand, so that each target's scheme
 * is checked before it is requested. get() makes one loop pass per hop, with a fresh easy handle
 * and a fresh Transfer, while one deadline covers the whole chain. During curl_easy_perform,
 * libcurl passes body bytes to Transfer::on_write, which forwards those of a 2xx response to the
 * sink and drops the rest. To stop, the callback returns 0 and leaves a flag, from which get()
 * then picks the result.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "updater/http.hpp"

namespace tessarune::updater {
namespace {

constexpr int kMaxRedirects = 10;
// An unwanted body up to this size is read to its end; a longer one is cut off, and its status
// still counts.
constexpr size_t kMaxDiscardedBody = 64 * 1024;

bool is_https(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme without a host is refused, and the loop below cannot index past the end.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

struct CurlDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// State of one request (one hop of a redirect chain).
struct Transfer {
  CURL* handle = nullptr;
  BodySink* sink = nullptr;
  std::uint64_t max_body = 0;
  long status = 0;
  bool begun = false;
  std::uint64_t received = 0;
  size_t discarded = 0;
  bool stopped_discarding = false;
  bool too_large = false;
  bool sink_aborted = false;

  bool success() const { return status >= 200 && status < 300; }

  // Reached from the first 2xx chunk, or from get() when the body is empty. Setting begun first
  // keeps it to one call per hop, even when it fails.
  bool begin() {
    begun = true;
    // curl reports -1 for an unannounced length, which the sink sees as an empty optional.
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0 && static_cast<std::uint64_t>(length) > max_body) {
      too_large = true;
      return false;
    }
    std::optional<std::uint64_t> known;
    if (length >= 0) known = static_cast<std::uint64_t>(length);
    if (!sink->begin(known)) {
      sink_aborted = true;
      return false;
    }
    return true;
  }

  static size_t on_write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Zero means not fetched yet: the first chunk asks curl for the status and later ones reuse
    // it.
    if (t->status == 0) curl_easy_getinfo(t->handle, CURLINFO_RESPONSE_CODE, &t->status);
    if (!t->success()) {
      // Redirect and error bodies are of no use; stop reading a long one.
      t->discarded += n;
      // With chunks of 16384 bytes, four add up to exactly 65536 and pass; the fifth stops the
      // transfer.
      if (t->discarded > kMaxDiscardedBody) {
        t->stopped_discarding = true;
        return 0;
      }
      return n;
    }
    if (!t->begun && !t->begin()) return 0;
    // Tested before the write, so the sink never gets more than max_body bytes even if no length
    // was announced. With a limit of 100 and 90 received, a chunk of 10 passes and one of 11
    // fails.
    if (t->received + n > t->max_body) {
      t->too_large = true;
      return 0;
    }
    t->received += n;
    if (!t->sink->write({reinterpret_cast<const std::uint8_t*>(data), n})) {
      t->sink_aborted = true;
      return 0;
    }
    return n;
  }
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlOptions options) : options_(std::move(options)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  Result<long> get(const std::string& url, const RequestOptions& options, BodySink& sink) override {
    if (!is_https(url)) return make_error(ErrorKind::Insecure, "the updater only fetches HTTPS addresses");
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + options.total_timeout;
    std::string current = url;
    // Hop 0 is the original address, so 10 redirects mean up to 11 requests.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
      if (left.count() <= 0) return make_error(ErrorKind::Network, "the update request timed out");

      std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
      if (!handle) return make_error(ErrorKind::Network, "the update request could not be started");
      CURL* h = handle.get();
      std::unique_ptr<curl_slist, SlistDeleter> headers;
      if (!options.accept.empty()) {
        headers.reset(curl_slist_append(nullptr, ("Accept: " + options.accept).c_str()));
      }
      Transfer t;
      t.handle = h;
      t.sink = &sink;
      t.max_body = options.max_body_bytes;
      char errbuf[CURL_ERROR_SIZE] = {};

      curl_easy_setopt(h, CURLOPT_URL, current.c_str());
      curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
      curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
      // Redirects are followed here, one hop at a time, so each target is checked.
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
      curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count() * 1000));
      // Each hop gets only what is left: after 45 of 60 seconds, 15000 ms.
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_timeout.count()));
      curl_easy_setopt(h, CURLOPT_USERAGENT, options_.user_agent.c_str());
      // curl does not copy this list, so headers has to live until the transfer is over.
      curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
      curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::on_write);
      curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
      curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
      if (!options_.trusted_ca_pem.empty()) {
        curl_blob blob{const_cast<char*>(options_.trusted_ca_pem.data()), options_.trusted_ca_pem.size(),
                       CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
      }

      CURLcode rc = curl_easy_perform(h);
      // Without a body on_write never ran and status is still 0, so it is fetched here for the
      // tests below.
      curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &t.status);
      // An empty successful body never reaches on_write; the sink is still told it began.
      if (rc == CURLE_OK && t.success() && !t.begun) t.begin();

      // A stop by on_write also surfaces as CURLE_WRITE_ERROR, so the flags must be tested before
      // rc or the specific error would be lost.
      if (t.too_large) {
        return make_error(ErrorKind::TooLarge,
                          "the response is larger than the limit of " + std::to_string(options.max_body_bytes) + " bytes");
      }
      if (t.sink_aborted) return make_error(ErrorKind::Network, "the transfer was stopped");
      if (rc == CURLE_OPERATION_TIMEDOUT) return make_error(ErrorKind::Network, "the update request timed out");
      // Cutting off an unwanted body is no failure: the status has already arrived and is handled
      // below.
      if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && t.stopped_discarding)) {
        std::string detail = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        return make_error(ErrorKind::Network, "the update request failed: " + detail);
      }

      if (t.status >= 300 && t.status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        if (location && *location) {
          if (!is_https(location)) {
            return make_error(ErrorKind::Insecure, "the update server redirected to an address that is not HTTPS");
          }
          // The string belongs to the handle, which is freed when this pass ends, so it is copied
          // first.
          current = location;
          continue;
        }
      }
      return t.status;
    }
    return make_error(ErrorKind::Network, "the update server redirected too many times");
  }

 private:
  CurlOptions options_;
};

}  // namespace

std::shared_ptr<HttpClient> make_curl_http_client(CurlOptions options) {
  return std::make_shared<CurlHttpClient>(std::move(options));
}

}  // namespace tessarune::updater
