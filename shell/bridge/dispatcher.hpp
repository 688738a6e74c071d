// From a page's message to exactly one answer: parse, permission check, facility lookup, handler.
//
// What the platform layer does with it:
//  - per web view: a View built from the window's label; its event sink hands each event
//    message to kDeliverFunction in kScriptWorld (as an argument, never spliced into code);
//    page_changed() when a new page is committed; destroy the View with the web view;
//  - on each script message: dispatch(view, the web view's current URI, the message text,
//    a sink that returns the reply text to the page);
//  - fill Services (launcher, events) and register the desktop facilities with add/add_sync.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bridge/args.hpp"
#include "bridge/json.hpp"
#include "bridge/services.hpp"
#include "bridge/view.hpp"
#include "context/permissions/permission_authority.hpp"

namespace tessarune::bridge {

// Receives the serialised reply; called exactly once per dispatched message.
using ReplySink = std::function<void(std::string reply)>;

// The one answer to a request. Handlers may keep it (moved) and answer later; a Reply
// dropped unanswered answers with an error, so no page promise is left pending. An answer
// that comes after the calling page navigated or closed is discarded: it would reach a page
// that never asked.
class Reply {
 public:
  Reply() = default;
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&& other) noexcept;
  ~Reply();

  void ok(const Json& value = nullptr);
  void fail(std::string_view message);
  bool answered() const;
  // The calling page's resources while that page is still shown, else null.
  ResourceTable* page_resources() const;

 private:
  friend class Dispatcher;
  struct State;
  explicit Reply(std::shared_ptr<State> state) : state_(std::move(state)) {}
  void finish_unanswered();
  std::shared_ptr<State> state_;
};

struct CallContext {
  std::string_view command;
  std::string_view label;              // the calling window's label
  const context::Scope* scope;         // from the grant that allowed the call, or nullptr
  View& view;
  ResourceTable& resources;            // the calling view's
  Services& services;
};

// Answers through `reply`, now or later.
using Handler = std::function<void(CallContext& call, const Json& args, Reply reply)>;
// Returns the value; throws CommandError (text shown as is) for a failure.
using SyncHandler = std::function<Json(CallContext& call, const Args& args)>;

class Dispatcher {
 public:
  Dispatcher(std::shared_ptr<const context::PermissionAuthority> authority, Services services);

  // key: "<facility>.<command>". Replaces an earlier handler of the same key.
  void add(std::string key, Handler handler);
  void add_sync(std::string key, SyncHandler handler);
  bool handles(std::string_view key) const;

  // page_url: the view's current address, read from the web view when the message arrived.
  void dispatch(View& view, std::string_view page_url, std::string_view message, ReplySink sink);

  Services& services() { return services_; }
  const context::PermissionAuthority& authority() const { return *authority_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::shared_ptr<const context::PermissionAuthority> authority_;
  Services services_;
  std::unordered_map<std::string, Handler, KeyHash, std::equal_to<>> handlers_;
};

}  // namespace tessarune::bridge
