// The update manifest that an endpoint answers with, and the endpoint address itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "updater/result.hpp"

namespace tessarune::updater {

// The update a manifest offers for this system.
struct Update {
  std::string current_version;  // the running version
  std::string version;          // the manifest's `version`
  std::string notes;            // `notes`, empty when absent
  std::optional<std::string> pub_date;
  std::string target;           // platform key, e.g. "linux-x86_64"
  std::string download_url;
  std::string signature;        // base64 of the minisign signature file
  std::string raw_json;         // the manifest as received
};

// The processor name used in platform keys and in "{{arch}}", e.g. "x86_64".
std::string host_arch();
// "linux-x86_64" for target "linux" and arch "x86_64".
std::string platform_key(std::string_view target, std::string_view arch);

// Replaces "{{current_version}}", "{{target}}" and "{{arch}}", plain or percent-encoded,
// with the percent-encoded values.
std::string expand_endpoint(std::string_view url, std::string_view current_version, std::string_view target,
                            std::string_view arch);

// RFC 3339 date-time, e.g. "2024-05-01T12:00:00Z" or "2024-05-01T12:00:00.5+02:00".
bool is_date_time(std::string_view text);

// Parses an endpoint's answer for the given platform key. Does not compare versions.
Result<Update> parse_manifest(std::string_view body, std::string_view platform);

}  // namespace tessarune::updater
