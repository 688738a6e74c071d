/*
 * Keeps each page's listeners in its View and sends events to the views that want them. The hub
 * holds raw View pointers and each listening view points back at the hub, so the link has to be
 * undone from whichever side ends first: the destructor does it for all views, drop for one.
 * listen and unlisten keep a view's byte count in step with its list, and deliver does the
 * matching for both kinds of emit.
 */
#include "bridge/events.hpp"

#include <algorithm>
#include <vector>

#include "bridge/args.hpp"
#include "bridge/wire.hpp"

namespace tessarune::bridge {

EventHub::~EventHub() {
  for (View* v : views_) {
    v->listeners_.clear();
    v->listener_bytes_ = 0;
    v->hub_ = nullptr;
  }
}

namespace {

std::size_t listener_bytes(const std::string& event, const std::optional<std::string>& target) {
  return event.size() + (target ? target->size() : 0);
}

}  // namespace

std::uint64_t EventHub::listen(View& view, std::string event, std::optional<std::string> target) {
  // Measured now because the strings are moved away below; unlisten later subtracts the same sum.
  const std::size_t size = listener_bytes(event, target);
  // Tested before anything changes, so a refused call leaves the view as it was. The 256th
  // listener and a total of exactly 65536 bytes still fit.
  if (view.listeners_.size() >= kMaxListeners || view.listener_bytes_ + size > kMaxListenerBytes) {
    throw CommandError("A page keeps at most " + std::to_string(kMaxListeners) + " listeners and " +
                       std::to_string(kMaxListenerBytes >> 10) + " KiB of event names and targets; stop one first");
  }
  std::uint64_t id = next_id_++;
  view.listener_bytes_ += size;
  view.listeners_.push_back({id, std::move(event), std::move(target)});
  view.hub_ = this;
  views_.insert(&view);
  return id;
}

bool EventHub::unlisten(View& view, std::uint64_t id) {
  auto& ls = view.listeners_;
  auto it = std::find_if(ls.begin(), ls.end(), [&](const auto& l) { return l.id == id; });
  if (it == ls.end()) return false;
  view.listener_bytes_ -= listener_bytes(it->event, it->target);
  ls.erase(it);
  return true;
}

void EventHub::drop(View& view) {
  view.listeners_.clear();
  view.listener_bytes_ = 0;
  view.hub_ = nullptr;
  views_.erase(&view);
}

std::size_t EventHub::emit(std::string_view event, const Json& payload) { return deliver(event, std::nullopt, payload); }

std::size_t EventHub::emit_to(std::string_view target, std::string_view event, const Json& payload) {
  return deliver(event, target, payload);
}

std::size_t EventHub::deliver(std::string_view event, std::optional<std::string_view> target, const Json& payload) {
  // Collect first: a sink may run page code that listens or unlistens while we deliver.
  std::vector<View*> reached;
  for (View* v : views_) {
    if (!v->sink_) continue;
    // A listener's own target, if it has one, decides alone: a listener for "side" in window
    // "main" misses an event for "main" but gets an untargeted one.
    bool wants = std::any_of(v->listeners_.begin(), v->listeners_.end(), [&](const auto& l) {
      if (l.event != event) return false;
      if (!target) return true;
      if (l.target) return *l.target == *target;
      return v->window_label() == *target;
    });
    if (wants) reached.push_back(v);
  }
  if (reached.empty()) return 0;
  auto message = event_message(event, target, payload);
  // A sink called earlier in this loop may have dropped a later view, so membership is tested
  // before the pointer is followed.
  for (View* v : reached)
    if (views_.count(v) && v->sink_) v->sink_(message);
  return reached.size();
}

}  // namespace tessarune::bridge
