// A platform without a display: records every call as a short string ("main.show"),
// lets a test inject events and failures, and records the exit status.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace tessarune::platform::headless {

class HeadlessWindow;
class HeadlessTray;

class Platform {
 public:
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Calls in the order they happened.
  std::vector<std::string> calls;
  std::optional<int> exit_status;
  // Names of operations that fail when requested, spelled as they are logged without
  // their arguments: "main.show", "menu_item.quit", "menu", "tray", "build", "window.main".
  std::set<std::string, std::less<>> failing;

  std::unique_ptr<Builder> make_builder();
  BuilderFactory builder_factory();

  // The application handle. Before a build it carries the context given here.
  AppHandle& app();
  void set_context(std::unique_ptr<const context::AppContext> context);

  HeadlessWindow& add_window(const std::string& label, bool visible = true);
  HeadlessWindow* window(std::string_view label);
  HeadlessTray* tray(std::string_view id);

  // Event injection. Each returns after the handlers have run.
  // Returns whether the close was refused; an unrefused close destroys the window. `by_page`: the page's own
  // window.close() rather than the user's.
  bool request_close(std::string_view label, bool by_page = false);
  void send_window_event(std::string_view label, WindowEventKind kind);
  void send_run_event(const RunEvent& event);
  // A second launch: "any window visible" as the real backend works it out.
  void reopen();
  // Returns whether the handler vetoed the exit.
  bool request_exit();
  void click_tray(std::string_view tray_id, const TrayEvent& event);
  void choose_menu_item(std::string_view tray_id, std::string id);

  void log(std::string entry) { calls.push_back(std::move(entry)); }
  bool fails(std::string_view op) const { return failing.find(op) != failing.end(); }

 private:
  class Handle;
  class BuilderImpl;
  friend class Handle;
  friend class BuilderImpl;

  std::unique_ptr<Handle> handle_;
  std::unique_ptr<const context::AppContext> context_;
  std::map<std::string, std::unique_ptr<HeadlessWindow>, std::less<>> windows_;
  std::vector<std::shared_ptr<HeadlessTray>> trays_;
  std::vector<Facility> facilities_;
  SetupHandler setup_;
  std::vector<WindowEventHandler> window_handlers_;
  std::vector<WebViewCreatedHandler> web_view_handlers_;
  RunEventHandler run_handler_;
};

class HeadlessWindow : public Window {
 public:
  HeadlessWindow(Platform& platform, std::string label, bool visible)
      : platform_(platform), label_(std::move(label)), visible_(visible) {}
  const std::string& label() const override { return label_; }
  bool is_visible() const override { return visible_; }
  bool is_minimized() const override { return minimized_; }
  bool focused() const { return focused_; }
  void set_minimized(bool minimized) { minimized_ = minimized; }
  Result<> unminimize() override;
  Result<> show() override;
  Result<> set_focus() override;
  Result<> hide() override;

 private:
  Result<> step(const char* op);
  Platform& platform_;
  std::string label_;
  bool visible_;
  bool minimized_ = false;
  bool focused_ = false;
};

class HeadlessTray : public TrayIcon {
 public:
  HeadlessTray(AppHandle& app, TrayIconSpec spec) : app_(app), spec_(std::move(spec)) {}
  const std::string& id() const override { return spec_.id; }
  AppHandle& app_handle() override { return app_; }
  const TrayIconSpec& spec() const { return spec_; }

 private:
  AppHandle& app_;
  TrayIconSpec spec_;
};

}  // namespace tessarune::platform::headless
