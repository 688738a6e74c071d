// Events from the shell and from pages to the pages that listen for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "bridge/json.hpp"
#include "bridge/view.hpp"

namespace tessarune::bridge {

// A page's share of listeners: past either bound a new listener is refused, never an older one dropped.
inline constexpr std::size_t kMaxListeners = 256;
inline constexpr std::size_t kMaxListenerBytes = std::size_t{64} << 10;  // event names and targets

// A listener has an event name and, optionally, a target label. An event without a target
// reaches every listener of its name; an event for target T reaches listeners that asked
// for T and the listeners without a target in windows labelled T.
class EventHub {
 public:
  EventHub() = default;
  ~EventHub();
  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  // Throws CommandError when the view's page already holds its share of listeners.
  std::uint64_t listen(View& view, std::string event, std::optional<std::string> target);
  bool unlisten(View& view, std::uint64_t id);
  void drop(View& view);  // all of the view's listeners

  // Each listening view gets one message per event, however many listeners it has.
  // Returns the number of views reached.
  std::size_t emit(std::string_view event, const Json& payload);
  std::size_t emit_to(std::string_view target, std::string_view event, const Json& payload);

 private:
  std::size_t deliver(std::string_view event, std::optional<std::string_view> target, const Json& payload);
  std::uint64_t next_id_ = 1;
  std::unordered_set<View*> views_;
};

}  // namespace tessarune::bridge
