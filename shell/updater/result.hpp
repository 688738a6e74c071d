// Results of the updater: a value or an error whose message is the text shown to pages.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tessarune::updater {

enum class ErrorKind {
  Network,    // transport failure, TLS, time-out, non-success status
  Insecure,   // a non-HTTPS address or redirect
  TooLarge,   // body over the size cap
  Manifest,   // the endpoint's answer is not a usable manifest
  Signature,  // key, signature or trusted comment did not verify
  Install,    // the program file cannot be replaced
};

struct Error {
  ErrorKind kind;
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return error_; }

 private:
  Error error_{ErrorKind::Network, {}};
  bool failed_ = false;
};

inline Error make_error(ErrorKind kind, std::string message) { return Error{kind, std::move(message)}; }

}  // namespace tessarune::updater
