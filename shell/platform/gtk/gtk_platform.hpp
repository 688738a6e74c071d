// The real backend: GTK 3 and WebKitGTK 4.1.
#pragma once

#include <memory>

#include "platform/platform.hpp"

namespace tessarune::platform::gtk {

std::unique_ptr<Builder> make_builder();

}  // namespace tessarune::platform::gtk
