/*
 * Lets a page release a resource of its own view by id, refusing ids outside 1 to UINT32_MAX
 * before asking the table.
 */
#include "bridge/dispatcher.hpp"
#include "bridge/facilities/facilities.hpp"

namespace tessarune::bridge {

void register_resources(Dispatcher& d) {
  d.add_sync("resources.close", [](CallContext& call, const Args& args) -> Json {
    args.only({"rid"});
    auto rid = static_cast<ResourceId>(args.integer("rid", 1, UINT32_MAX));
    call.resources.close(rid);
    return nullptr;
  });
}

}  // namespace tessarune::bridge
