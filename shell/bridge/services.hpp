// What handlers may reach outside the bridge. The platform layer fills these in; tests
// put recorders in their place.
#pragma once

#include <string>
#include <string_view>

namespace tessarune::bridge {

class EventHub;

// Opens an address with the desktop's default application (never through a shell).
class UriLauncher {
 public:
  virtual ~UriLauncher() = default;
  // false with `error` set when the launch failed.
  virtual bool launch(std::string_view uri, std::string& error) = 0;
};

struct Services {
  UriLauncher* launcher = nullptr;
  EventHub* events = nullptr;
};

}  // namespace tessarune::bridge
