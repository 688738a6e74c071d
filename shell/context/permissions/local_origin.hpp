// The shell's own origin: the custom scheme that serves the embedded web client.
// The platform layer registers the scheme; the permission check treats pages on it as local.
#pragma once

#include <string_view>

namespace tessarune::context {

inline constexpr std::string_view kLocalScheme = "tessarune";
inline constexpr std::string_view kLocalHost = "localhost";
inline constexpr std::string_view kLocalOrigin = "tessarune://localhost";
// Sent with every response of the local origin: capture stays with the origin's own pages.
inline constexpr std::string_view kLocalPermissionsPolicy = "camera=(self), microphone=(self)";

}  // namespace tessarune::context
