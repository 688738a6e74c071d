/*
 * Plays the part of a desktop in memory: operations are written to a log, and windows, menus and
 * trays are plain objects. The builder stores handlers and the context in the Platform; run then
 * creates the configured windows, calls the setup handler and sends Ready. After that the caller
 * acts as the user through methods such as request_close, request_exit and click_tray, which call
 * the stored handlers directly. Operations that can fail first ask fails about their name, so a
 * failure can be injected at a chosen step. Builders and handles only refer to the Platform, which
 * must outlive them.
 */
#include "platform/headless/headless_platform.hpp"

#include <stdexcept>

namespace tessarune::platform::headless {

namespace {

// Keeps only the id and the text; whether the item is enabled and its accelerator appear just in
// the log.
class RecordedMenuItem : public MenuItem {
 public:
  RecordedMenuItem(std::string id, std::string text) : id_(std::move(id)), text_(std::move(text)) {}
  const std::string& id() const override { return id_; }
  const std::string& text() const override { return text_; }

 private:
  std::string id_, text_;
};

class RecordedMenu : public Menu {
 public:
  explicit RecordedMenu(std::vector<std::shared_ptr<MenuItem>> items) : items_(std::move(items)) {}
  const std::vector<std::shared_ptr<MenuItem>>& items() const override { return items_; }

 private:
  std::vector<std::shared_ptr<MenuItem>> items_;
};

// Writes the ids for the log: the items show, null and quit give [show,null,quit], and an empty
// list gives [].
std::string item_ids(const std::vector<std::shared_ptr<MenuItem>>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ",";
    out += items[i] ? items[i]->id() : "null";
  }
  return out + "]";
}

Error failure(std::string_view op) { return Error{std::string(op) + " failed (injected)"}; }

}  // namespace

// A thin view of the Platform without state of its own. The Platform's own handle and the one that
// build returns are therefore interchangeable.
class Platform::Handle : public App {
 public:
  explicit Handle(Platform& p) : p_(p) {}

  const context::AppContext& context() const override {
    // The context arrives through build or set_context; asking earlier is a mistake in the calling
    // code and throws.
    if (!p_.context_) throw std::logic_error("headless platform has no context");
    return *p_.context_;
  }

  Window* get_window(std::string_view label) override { return p_.window(label); }

  Result<Window*> create_window(const WindowSpec& spec) override {
    p_.log("create_window " + spec.label + " " + spec.url);
    // The attempt is logged before this check, so a failed one leaves a trace too. For the label
    // main the name to inject is window.main.
    if (p_.fails("window." + spec.label)) return failure("window." + spec.label);
    // add_window replaces a window with the same label, so a duplicate has to be turned away here.
    if (p_.window(spec.label)) return Error{"a window labelled " + spec.label + " already exists"};
    HeadlessWindow& w = p_.add_window(spec.label, true);
    for (auto& h : p_.web_view_handlers_) h(WebViewInfo{spec.label, nullptr});
    return static_cast<Window*>(&w);
  }

  // Only records the status. No event is sent and the windows stay.
  void exit(int status) override {
    p_.log("exit " + std::to_string(status));
    p_.exit_status = status;
  }

  Result<std::shared_ptr<MenuItem>> create_menu_item(std::string id, std::string text, bool enabled,
                                                     std::optional<std::string> accelerator) override {
    p_.log("menu_item." + id + " \"" + text + "\" " + (enabled ? "enabled" : "disabled") +
           " accel=" + (accelerator ? *accelerator : "none"));
    if (p_.fails("menu_item." + id)) return failure("menu_item." + id);
    return std::shared_ptr<MenuItem>(std::make_shared<RecordedMenuItem>(std::move(id), std::move(text)));
  }

  Result<std::shared_ptr<Menu>> create_menu(std::vector<std::shared_ptr<MenuItem>> items) override {
    p_.log("menu " + item_ids(items));
    if (p_.fails("menu")) return failure("menu");
    return std::shared_ptr<Menu>(std::make_shared<RecordedMenu>(std::move(items)));
  }

  Result<std::shared_ptr<TrayIcon>> build_tray_icon(TrayIconSpec spec) override {
    // The icon is logged as width x height / bytes: a 32 by 32 RGBA icon gives 32x32/4096.
    p_.log("tray " + spec.id + " icon=" + std::to_string(spec.icon_width) + "x" +
           std::to_string(spec.icon_height) + "/" + std::to_string(spec.icon_rgba.size()) + " tooltip=\"" +
           spec.tooltip + "\" menu=" + (spec.menu ? item_ids(spec.menu->items()) : "none") +
           " menu_on_left_click=" + (spec.menu_on_left_click ? "true" : "false"));
    if (p_.fails("tray")) return failure("tray");
    // The tray outlives this handle: it answers to the platform's own.
    auto tray = std::make_shared<HeadlessTray>(*p_.handle_, std::move(spec));
    p_.trays_.push_back(tray);
    return std::shared_ptr<TrayIcon>(tray);
  }

  // Mirrors the real backend: windows from the configuration, then the start-up handler.
  void run(RunEventHandler handler) override {
    p_.log("run");
    // Stored before the windows and the setup handler, so that run events sent during setup
    // already reach it.
    p_.run_handler_ = std::move(handler);
    for (const auto& w : context().config.windows) {
      if (p_.fails("window." + w.label)) {
        fatal("Failed to setup app: " + failure("window." + w.label).message);
      }
      // The sizes are cut to whole numbers for the log, so 800.9 appears as 800.
      p_.log("window." + w.label + " created \"" + w.title + "\" " + std::to_string(int(w.width)) + "x" +
             std::to_string(int(w.height)) + " " + w.url.text);
      p_.add_window(w.label, true);
      for (auto& h : p_.web_view_handlers_) h(WebViewInfo{w.label, nullptr});
    }
    if (p_.setup_) {
      Result<> r = p_.setup_(*this);
      if (!r) fatal("Failed to setup app: error encountered during setup hook: " + r.error().message);
    }
    // Ready comes after a completed setup. There is no event loop: run returns right after this,
    // and the caller drives what follows.
    p_.send_run_event(RunEvent{RunEventKind::Ready});
  }

 private:
  Platform& p_;
};

class Platform::BuilderImpl : public Builder {
 public:
  explicit BuilderImpl(Platform& p) : p_(p) {}

  void register_facility(Facility facility) override {
    // The entry is composed before the facility is moved away. The settings follow the name as
    // k=v, each after a space.
    std::string entry = "facility " + facility.name;
    for (const auto& [k, v] : facility.settings) entry += " " + k + "=" + v;
    p_.log(entry);
    p_.facilities_.push_back(std::move(facility));
  }
  void set_setup(SetupHandler handler) override {
    p_.log("set_setup");
    p_.setup_ = std::move(handler);
  }
  void on_window_event(WindowEventHandler handler) override {
    p_.log("on_window_event");
    p_.window_handlers_.push_back(std::move(handler));
  }
  void on_web_view_created(WebViewCreatedHandler handler) override {
    p_.log("on_web_view_created");
    p_.web_view_handlers_.push_back(std::move(handler));
  }
  Result<std::unique_ptr<App>> build(std::unique_ptr<const context::AppContext> context) override {
    p_.log("build");
    // On an injected failure the stored context stays as it was, and the one passed in is
    // destroyed.
    if (p_.fails("build")) return failure("build");
    p_.context_ = std::move(context);
    return std::unique_ptr<App>(std::make_unique<Handle>(p_));
  }

 private:
  Platform& p_;
};

// The own handle exists from the start, so app() works before build; only its context is still
// missing.
Platform::Platform() : handle_(std::make_unique<Handle>(*this)) {}
Platform::~Platform() = default;

std::unique_ptr<Builder> Platform::make_builder() {
  log("builder");
  return std::make_unique<BuilderImpl>(*this);
}

BuilderFactory Platform::builder_factory() {
  // The factory holds a bare pointer to this Platform and must not be called after it is gone.
  return [this] { return make_builder(); };
}

AppHandle& Platform::app() { return *handle_; }

void Platform::set_context(std::unique_ptr<const context::AppContext> context) { context_ = std::move(context); }

// An existing window with this label is destroyed and replaced, which leaves earlier pointers to
// it dangling.
HeadlessWindow& Platform::add_window(const std::string& label, bool visible) {
  auto& slot = windows_[label];
  slot = std::make_unique<HeadlessWindow>(*this, label, visible);
  return *slot;
}

HeadlessWindow* Platform::window(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

// Ids are not checked for duplicates when a tray is built; the first one built is found.
HeadlessTray* Platform::tray(std::string_view id) {
  for (auto& t : trays_) {
    if (t->id() == id) return t.get();
  }
  return nullptr;
}

namespace {
// The flag goes only from false to true, so one objecting handler is enough and a later one cannot
// undo it.
struct RecordedCloseRequest : CloseRequest {
  Platform& p;
  std::string label;
  bool refused = false;
  RecordedCloseRequest(Platform& p, std::string label) : p(p), label(std::move(label)) {}
  void prevent_close() override {
    p.log(label + ".prevent_close");
    refused = true;
  }
};

struct RecordedExitRequest : ExitRequest {
  Platform& p;
  bool vetoed = false;
  explicit RecordedExitRequest(Platform& p) : p(p) {}
  void prevent_exit() override {
    p.log("prevent_exit");
    vetoed = true;
  }
};
}  // namespace

// Returns true if the window stays. All handlers are asked, even after one has refused. For main,
// a refusal logs main.prevent_close; otherwise main.destroyed is logged, the Destroyed handlers
// run and the result is false.
bool Platform::request_close(std::string_view label, bool by_page) {
  HeadlessWindow* w = window(label);
  if (!w) throw std::logic_error("no window " + std::string(label));
  RecordedCloseRequest request(*this, w->label());
  for (auto& h : window_handlers_) h(*w, WindowEvent{WindowEventKind::CloseRequested, &request, by_page});
  if (request.refused) return true;
  std::string name = w->label();
  log(name + ".destroyed");
  for (auto& h : window_handlers_) h(*w, WindowEvent{WindowEventKind::Destroyed});
  // Erased only now, because the Destroyed handlers still receive the window. The name was copied
  // so that it does not depend on the window.
  windows_.erase(windows_.find(name));
  return false;
}

// Only informs the handlers; the window's own flags do not change.
void Platform::send_window_event(std::string_view label, WindowEventKind kind) {
  HeadlessWindow* w = window(label);
  if (!w) throw std::logic_error("no window " + std::string(label));
  for (auto& h : window_handlers_) h(*w, WindowEvent{kind});
}

void Platform::send_run_event(const RunEvent& event) {
  // Before run has stored a handler, events are dropped.
  if (run_handler_) run_handler_(*handle_, event);
}

void Platform::reopen() {
  RunEvent e{RunEventKind::Reopen};
  // One window on screen is enough to set the flag.
  for (const auto& [label, w] : windows_) e.has_visible_windows = e.has_visible_windows || on_screen(*w);
  send_run_event(e);
}

bool Platform::request_exit() {
  RecordedExitRequest request(*this);
  RunEvent e{RunEventKind::ExitRequested};
  // The request lives on this stack frame, so handlers may use the pointer only during the call.
  e.exit = &request;
  e.exit_code = 0;
  send_run_event(e);
  // True means a handler called prevent_exit. Without a veto nothing ends and exit_status is
  // untouched.
  return request.vetoed;
}

// Calls only the tray's own handler; unlike the GTK tray, no run event follows.
void Platform::click_tray(std::string_view tray_id, const TrayEvent& event) {
  HeadlessTray* t = tray(tray_id);
  if (!t) throw std::logic_error("no tray " + std::string(tray_id));
  if (t->spec().on_tray_icon_event) t->spec().on_tray_icon_event(*t, event);
}

void Platform::choose_menu_item(std::string_view tray_id, std::string id) {
  HeadlessTray* t = tray(tray_id);
  if (!t) throw std::logic_error("no tray " + std::string(tray_id));
  if (t->spec().on_menu_event) t->spec().on_menu_event(t->app_handle(), MenuEvent{std::move(id)});
}

// Logs and checks one name made of label and operation, such as main.show. The callers change
// their flags only if this succeeds, so an injected failure leaves the window as it was.
Result<> HeadlessWindow::step(const char* op) {
  std::string name = label_ + "." + op;
  platform_.log(name);
  if (platform_.fails(name)) return failure(name);
  return {};
}

Result<> HeadlessWindow::unminimize() {
  auto r = step("unminimize");
  if (r) minimized_ = false;
  return r;
}

Result<> HeadlessWindow::show() {
  auto r = step("show");
  if (r) visible_ = true;
  return r;
}

Result<> HeadlessWindow::set_focus() {
  auto r = step("set_focus");
  if (r) focused_ = true;
  return r;
}

Result<> HeadlessWindow::hide() {
  auto r = step("hide");
  if (r) {
    // A hidden window cannot keep the focus, so both flags fall together.
    visible_ = false;
    focused_ = false;
  }
  return r;
}

}  // namespace tessarune::platform::headless
