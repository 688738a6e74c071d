// The updater's HTTP client on libsoup 3, which the web engine already loads into the process:
// the updater adds no network or TLS library of its own to the program's start.
#include <libsoup/soup.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "updater/http.hpp"

namespace tessarune::updater {
namespace {

constexpr int kMaxRedirects = 10;
// Upper bound for one read, and so for one chunk given to the sink.
constexpr size_t kChunk = 64 * 1024;
constexpr auto kUriFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);

using Clock = std::chrono::steady_clock;

bool is_https(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // An address needs at least one character after the scheme; this also keeps the loop within the
  // string.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

// Gives back the one reference held by a GPtr. unique_ptr skips the deleter for null, so a failed
// GLib call needs no special case.
template <typename T>
struct GUnref {
  void operator()(T* p) const { g_object_unref(p); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GUnref<T>>;

// A GError is not a GObject and has its own free function.
struct ErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// Cancels the request when it runs out of time: the connect limit until the connection is up,
// then the stall limit since the last byte, and the whole request's limit throughout.
class Watchdog {
 public:
  // The connect limit starts counting here, before the request is sent. The cancellable is held as
  // a plain pointer, so it must outlive the watchdog.
  Watchdog(GCancellable* cancellable, Clock::time_point deadline, const RequestOptions& options)
      : cancellable_(cancellable),
        deadline_(deadline),
        connect_(options.connect_timeout),
        stall_(options.stall_timeout),
        started_(Clock::now()),
        thread_([this] { run(); }) {}

  ~Watchdog() {
    {
      // Setting done_ under the mutex closes the gap between the thread's test of done_ and its
      // wait; otherwise the wake-up could be lost and join would block until the next limit.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // Switches limit() from the connect limit to the stall limit, counted from now.
  void connected() {
    std::lock_guard lock(mutex_);
    connected_ = true;
    last_activity_ = Clock::now();
  }
  // This only moves the limit later, so the thread needs no wake-up: when its old wait ends, it
  // computes the new limit and sleeps on.
  void activity() {
    std::lock_guard lock(mutex_);
    last_activity_ = Clock::now();
  }
  bool fired() const { return fired_; }

 private:
  // Call with mutex_ held. Example with the default options and a hop started at 0 s: if the last
  // byte came at 40 s, the stall limit would be 70 s, but the deadline at 60 s wins.
  Clock::time_point limit() const {
    const auto phase = connected_ ? last_activity_ + stall_ : started_ + connect_;
    return std::min(deadline_, phase);
  }

  void run() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      const auto until = limit();
      if (Clock::now() >= until) {
        // Set before cancelling, so that when the blocked call returns with an error, failure()
        // already sees that time ran out.
        fired_ = true;
        g_cancellable_cancel(cancellable_);
        return;
      }
      // Waiting releases the mutex, which lets connected() and activity() in. A spurious wake-up
      // is harmless because the loop tests everything again.
      wake_.wait_until(lock, until);
    }
  }

  GCancellable* cancellable_;
  const Clock::time_point deadline_;
  const Clock::duration connect_, stall_;
  const Clock::time_point started_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool connected_ = false;
  Clock::time_point last_activity_{};
  // Atomic because fired() reads it without taking the mutex.
  std::atomic<bool> fired_{false};
  std::thread thread_;  // last: starts once the rest is set
};

// What the message's signal handlers share with the request.
struct Hop {
  Watchdog* watchdog = nullptr;
  GTlsCertificate* trusted_ca = nullptr;  // null: the system's authorities
  GNetworkAddress* identity = nullptr;
  GCancellable* cancellable = nullptr;
  // Tells failure() that the cancellation came from the TLS version check and not from the
  // watchdog.
  bool old_tls = false;
};

void on_network_event(SoupMessage*, GSocketClientEvent event, GIOStream* connection, gpointer data) {
  auto* hop = static_cast<Hop*>(data);
  if (event == G_SOCKET_CLIENT_TLS_HANDSHAKED && G_IS_TLS_CONNECTION(connection)) {
    const auto version = g_tls_connection_get_protocol_version(G_TLS_CONNECTION(connection));
    // UNKNOWN is 0 and compares below every real version, so without its own test it would count
    // as old.
    if (version != G_TLS_PROTOCOL_VERSION_UNKNOWN && version < G_TLS_PROTOCOL_VERSION_TLS_1_2) {
      hop->old_tls = true;
      g_cancellable_cancel(hop->cancellable);
    }
  }
  // COMPLETE is the last event of a connection attempt, so the connect limit covers name lookup,
  // TCP and the TLS handshake together.
  if (event == G_SOCKET_CLIENT_COMPLETE) hop->watchdog->connected();
}

// Only connected when a single authority replaces the system's: the session has no database, so
// every certificate lands here and must chain to that authority and name the host.
gboolean on_accept_certificate(SoupMessage*, GTlsCertificate* peer, GTlsCertificateFlags, gpointer data) {
  auto* hop = static_cast<Hop*>(data);
  // The result is a set of error flags, and 0 means that no check failed. The flags passed in are
  // ignored because they were computed without this authority.
  return g_tls_certificate_verify(peer, G_SOCKET_CONNECTABLE(hop->identity), hop->trusted_ca) == 0;
}

class SoupHttpClient final : public HttpClient {
 public:
  explicit SoupHttpClient(HttpClientOptions options) : options_(std::move(options)) {}

  Result<long> get(const std::string& url, const RequestOptions& options, BodySink& sink) override {
    if (!is_https(url)) return make_error(ErrorKind::Insecure, "the updater only fetches HTTPS addresses");

    GPtr<GTlsCertificate> trusted_ca;
    if (!options_.trusted_ca_pem.empty()) {
      GError* error = nullptr;
      trusted_ca.reset(g_tls_certificate_new_from_pem(options_.trusted_ca_pem.c_str(), -1, &error));
      if (!trusted_ca) {
        // Frees the error when the block ends; the raw pointer stays valid while the message is
        // built.
        ErrorPtr owned(error);
        return make_error(ErrorKind::Network, std::string("the trusted certificate authority cannot be read: ") +
                                                  (error ? error->message : "no certificate"));
      }
    }

    // A session of its own on a context of its own: nothing reaches the caller's main loop, and
    // concurrent calls share nothing.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    // The work sits in a function of its own so that the session, message and stream are gone on
    // every return path before their context is popped and released.
    auto result = run(url, options, sink, trusted_ca.get());
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return result;
  }

 private:
  Result<long> run(const std::string& url, const RequestOptions& options, BodySink& sink, GTlsCertificate* ca) {
    GPtr<SoupSession> session(soup_session_new());
    soup_session_set_user_agent(session.get(), options_.user_agent.c_str());
    // The body is handed on exactly as sent, so its length is the one announced.
    soup_session_remove_feature_by_type(session.get(), SOUP_TYPE_CONTENT_DECODER);
    if (ca) soup_session_set_tls_database(session.get(), nullptr);

    // Fixed once for all hops, so a redirect does not buy more time.
    const auto deadline = Clock::now() + options.total_timeout;
    std::string current = url;
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
      if (Clock::now() >= deadline) return make_error(ErrorKind::Network, "the update request timed out");

      GError* error = nullptr;
      GUri* uri = g_uri_parse(current.c_str(), kUriFlags, &error);
      if (!uri) {
        ErrorPtr owned(error);
        return make_error(ErrorKind::Network, "the update address is not valid: " + current);
      }
      GPtr<SoupMessage> message(soup_message_new_from_uri(SOUP_METHOD_GET, uri));
      // The name the certificate is checked against, made anew per hop because a redirect may
      // change the host. An address with port 8443 gives 8443; without a positive port it is 443.
      // It must be built before uri is released, since uri owns the host string.
      GPtr<GNetworkAddress> identity(G_NETWORK_ADDRESS(
          g_network_address_new(g_uri_get_host(uri), static_cast<guint16>(g_uri_get_port(uri) > 0 ? g_uri_get_port(uri) : 443))));
      g_uri_unref(uri);

      // Redirects are followed here, one hop at a time, so each target is checked.
      soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);
      if (!options.accept.empty()) {
        soup_message_headers_replace(soup_message_get_request_headers(message.get()), "Accept", options.accept.c_str());
      }

      GPtr<GCancellable> cancellable(g_cancellable_new());
      // Each hop starts a new connect limit under the shared deadline. Declared after cancellable,
      // the watchdog is destroyed first, so its thread has ended before the cancellable is
      // released.
      Watchdog watchdog(cancellable.get(), deadline, options);
      Hop state{&watchdog, ca, identity.get(), cancellable.get()};
      g_signal_connect(message.get(), "network-event", G_CALLBACK(on_network_event), &state);
      if (ca) g_signal_connect(message.get(), "accept-certificate", G_CALLBACK(on_accept_certificate), &state);

      // Takes ownership of the error. A cancelled call reports only that it was cancelled, so the
      // two flags are consulted first to name the actual reason.
      auto failure = [&](GError* e) {
        ErrorPtr owned(e);
        if (state.old_tls) {
          return make_error(ErrorKind::Network, "the update request failed: the server offers no TLS 1.2 or later");
        }
        if (watchdog.fired()) return make_error(ErrorKind::Network, "the update request timed out");
        return make_error(ErrorKind::Network,
                          std::string("the update request failed: ") + (e ? e->message : "unknown error"));
      };

      // Returns once the response headers are in; the body is still to be read from the stream.
      GPtr<GInputStream> body(soup_session_send(session.get(), message.get(), cancellable.get(), &error));
      if (!body) return failure(error);
      watchdog.activity();
      const long status = soup_message_get_status(message.get());
      SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());

      if (status >= 300 && status < 400) {
        const char* location = soup_message_headers_get_one(headers, "Location");
        if (location && *location) {
          // Location may be relative: "/b" seen from a page "/a" resolves to "/b" on the same
          // host. The scheme is therefore checked on the resolved address.
          char* target = g_uri_resolve_relative(current.c_str(), location, kUriFlags, nullptr);
          if (!target) return make_error(ErrorKind::Network, "the update server redirected to an invalid address");
          std::string next(target);
          g_free(target);
          if (!is_https(next)) {
            return make_error(ErrorKind::Insecure, "the update server redirected to an address that is not HTTPS");
          }
          current = std::move(next);
          continue;
        }
      }
      // Redirect and error bodies are of no use: the connection goes with the session.
      if (status < 200 || status >= 300) return status;

      std::optional<std::uint64_t> length;
      // A chunked response, for example, announces no length and leaves the optional empty; the
      // running total below then enforces the limit alone.
      if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
        length = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
      }
      auto too_large = [&] {
        return make_error(ErrorKind::TooLarge,
                          "the response is larger than the limit of " + std::to_string(options.max_body_bytes) + " bytes");
      };
      // An announced length over the limit fails before the sink has been touched.
      if (length && *length > options.max_body_bytes) return too_large();
      if (!sink.begin(length)) return make_error(ErrorKind::Network, "the transfer was stopped");

      std::vector<std::uint8_t> buffer(kChunk);
      std::uint64_t received = 0;
      for (;;) {
        // Blocks until some bytes are there; 0 means the end of the body and a negative value an
        // error.
        const gssize n = g_input_stream_read(body.get(), buffer.data(), buffer.size(), cancellable.get(), &error);
        if (n < 0) return failure(error);
        if (n == 0) break;
        watchdog.activity();
        // Tested before the write, so the sink never receives a byte beyond the limit; a body of
        // exactly the limit passes.
        if (received + static_cast<std::uint64_t>(n) > options.max_body_bytes) return too_large();
        received += static_cast<std::uint64_t>(n);
        if (!sink.write({buffer.data(), static_cast<size_t>(n)})) {
          return make_error(ErrorKind::Network, "the transfer was stopped");
        }
      }
      return status;
    }
    return make_error(ErrorKind::Network, "the update server redirected too many times");
  }

  HttpClientOptions options_;
};

}  // namespace

std::shared_ptr<HttpClient> make_http_client(HttpClientOptions options) {
  return std::make_shared<SoupHttpClient>(std::move(options));
}

}  // namespace tessarune::updater
