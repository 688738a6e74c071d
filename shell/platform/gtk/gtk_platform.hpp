// The real backend: GTK 3 and WebKitGTK 4.1.
#pragma once

#include <memory>

#include "platform/platform.hpp"

namespace tessarune::platform::gtk {

// Scheme of the shell's local origin, which serves the embedded web client.
inline constexpr const char* kLocalScheme = "tessarune";
inline constexpr const char* kLocalOrigin = "tessarune://localhost";

std::unique_ptr<Builder> make_builder();

}  // namespace tessarune::platform::gtk
