// Results of the updater: a value or an error whose message is the text shown to pages.
#pragma once

#include <string>
#include <utility>

#include "common/result.hpp"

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
using Result = common::Result<T, Error>;

inline Error make_error(ErrorKind kind, std::string message) { return Error{kind, std::move(message)}; }

}  // namespace tessarune::updater
