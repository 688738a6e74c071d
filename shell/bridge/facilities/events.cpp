/*
 * Lets pages listen for events and send them through the EventHub found in the services. The
 * handlers check arguments and event names, then leave storage, limits and delivery to the hub.
 * Listening and unlistening act on the calling view, so a page cannot touch another view's
 * listeners. Without a hub the commands fail with a CommandError.
 */
#include "bridge/events.hpp"

#include "bridge/dispatcher.hpp"
#include "bridge/facilities/facilities.hpp"
#include "bridge/wire.hpp"

namespace tessarune::bridge {
namespace {

EventHub& hub(CallContext& call) {
  if (!call.services.events) throw CommandError("Events are not available");
  return *call.services.events;
}

const std::string& event_name(const Args& args) {
  const auto& name = args.string("event");
  if (!valid_event_name(name)) args.invalid("event", "must be 1 to 128 letters, digits, '-', '/', ':' or '_'");
  return name;
}

}  // namespace

void register_events(Dispatcher& d) {
  d.add_sync("event.listen", [](CallContext& call, const Args& args) -> Json {
    args.only({"event", "target"});
    auto id = hub(call).listen(call.view, event_name(args), args.optional_string("target"));
    return id;
  });
  d.add_sync("event.unlisten", [](CallContext& call, const Args& args) -> Json {
    args.only({"event", "id"});
    // Only checks the name; the id alone picks the listener.
    event_name(args);
    // Unlistening twice is harmless: the page may race its own clean-up.
    hub(call).unlisten(call.view, static_cast<std::uint64_t>(args.integer("id", 1, INT64_MAX)));
    return nullptr;
  });
  d.add_sync("event.emit", [](CallContext& call, const Args& args) -> Json {
    args.only({"event", "payload"});
    const Json* payload = args.find("payload");
    // A missing payload is sent as null. The sender's own view gets the event too if it listens
    // for it.
    hub(call).emit(event_name(args), payload ? *payload : Json(nullptr));
    return nullptr;
  });
  d.add_sync("event.emit_to", [](CallContext& call, const Args& args) -> Json {
    args.only({"target", "event", "payload"});
    const auto& target = args.string("target");
    const Json* payload = args.find("payload");
    hub(call).emit_to(target, event_name(args), payload ? *payload : Json(nullptr));
    return nullptr;
  });
}

}  // namespace tessarune::bridge
