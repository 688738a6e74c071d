/*
 * Takes a page's message through parsing, the permission check and the handler lookup, and gives
 * the request no more than one reply. Failures before the handler runs go straight to the sink;
 * after that a shared Reply::State carries the sink and the answered flag, so the first ok or fail
 * wins. While dispatch runs it settles an unanswered call itself; later the last Reply holding the
 * state does so when it is destroyed or overwritten.
 */
#include "bridge/dispatcher.hpp"

#include "bridge/wire.hpp"

namespace tessarune::bridge {

struct Reply::State {
  std::uint64_t id = 0;
  std::string command;
  ReplySink sink;
  std::weak_ptr<const View::Page> page;
  View* view = nullptr;  // alive while `page` is
  bool answered = false;
  bool in_dispatch = false;  // the dispatcher settles an unanswered call itself, after the handler
};

Reply& Reply::operator=(Reply&& other) noexcept {
  if (this != &other) {
    finish_unanswered();
    state_ = std::move(other.state_);
  }
  return *this;
}

Reply::~Reply() { finish_unanswered(); }

void Reply::finish_unanswered() {
  // A moved-from Reply has no state and does nothing. A use count above 1 means that another owner
  // can still answer.
  if (state_ && !state_->answered && !state_->in_dispatch && state_.use_count() == 1)
    fail("Command " + state_->command + " ended without an answer");
}

bool Reply::answered() const { return !state_ || state_->answered; }

ResourceTable* Reply::page_resources() const {
  if (!state_ || state_->page.expired()) return nullptr;
  return &state_->view->resources();
}

void Reply::ok(const Json& value) {
  if (answered()) return;
  // Set before the sink runs, so a second answer made from inside the sink is ignored.
  state_->answered = true;
  if (!state_->page.expired()) state_->sink(reply_ok(state_->id, value));
}

void Reply::fail(std::string_view message) {
  if (answered()) return;
  state_->answered = true;
  if (!state_->page.expired()) state_->sink(reply_error(state_->id, message));
}

Dispatcher::Dispatcher(std::shared_ptr<const context::PermissionAuthority> authority, Services services)
    : authority_(std::move(authority)), services_(services) {
  if (!authority_) throw std::invalid_argument("dispatcher needs a permission authority");
}

void Dispatcher::add(std::string key, Handler handler) { handlers_[std::move(key)] = std::move(handler); }

void Dispatcher::add_sync(std::string key, SyncHandler handler) {
  add(std::move(key), [h = std::move(handler)](CallContext& call, const Json& args, Reply reply) {
    reply.ok(h(call, Args(call.command, args)));
  });
}

bool Dispatcher::handles(std::string_view key) const { return handlers_.find(key) != handlers_.end(); }

void Dispatcher::dispatch(View& view, std::string_view page_url, std::string_view message, ReplySink sink) {
  auto parsed = parse_request(message);
  if (!parsed.request) {
    sink(reply_error(parsed.error.id, parsed.error.message));
    return;
  }
  Request& req = *parsed.request;

  if (!view.origin_valid_ || view.origin_url_ != page_url) {
    view.origin_url_.assign(page_url);
    view.origin_ = authority_->classify(page_url);
    view.origin_valid_ = true;
  }
  // Comes before the handler lookup, so a page without the permission gets the refusal whether or
  // not the command exists.
  auto decision = authority_->check(req.cmd, view.window_label(), view.webview_label(), view.origin_);
  if (!decision) {
    sink(reply_error(req.id, context::PermissionAuthority::refusal(req.cmd)));
    return;
  }
  auto it = handlers_.find(req.cmd);
  if (it == handlers_.end()) {
    sink(reply_error(req.id, "Command " + req.cmd + " not found"));
    return;
  }

  auto state = std::make_shared<Reply::State>();
  state->id = req.id;
  state->command = req.cmd;
  state->sink = std::move(sink);
  state->page = view.page();
  state->view = &view;
  // If the handler throws, its Reply is destroyed before the catch below runs. This flag keeps
  // that destructor from answering first and hiding the exception's text.
  state->in_dispatch = true;
  // Borrows locals of this function, so a handler that answers later must copy what it needs and
  // keep only the Reply.
  CallContext call{req.cmd, view.window_label(), decision.scope, view, view.resources(), services_};
  try {
    // Copy the handler: it may replace itself in the registry while it runs.
    Handler handler = it->second;
    handler(call, req.args, Reply(state));
  } catch (const CommandError& e) {
    Reply(state).fail(e.what());
  } catch (const std::exception& e) {
    Reply(state).fail("Command " + req.cmd + " failed: " + e.what());
  } catch (...) {
    Reply(state).fail("Command " + req.cmd + " failed");
  }
  state->in_dispatch = false;
  // A count of 1 means no Reply outlived the handler. One that was kept either answers later or
  // fails the request in its destructor.
  if (!state->answered && state.use_count() == 1) Reply(state).fail("Command " + req.cmd + " ended without an answer");
}

}  // namespace tessarune::bridge
