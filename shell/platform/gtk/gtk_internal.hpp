// Internals of the GTK backend, shared by its source files.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/gtk_platform.hpp"

namespace tessarune::updater {
class Updater;
}

namespace tessarune::platform::gtk {

class GtkApp;
class BridgeHost;

class GtkShellWindow : public Window {
 public:
  GtkShellWindow(GtkApp& app, std::string label, GtkWindow* window, WebKitWebView* view);
  const std::string& label() const override { return label_; }
  bool is_visible() const override;
  bool is_minimized() const override;
  Result<> unminimize() override;
  Result<> show() override;
  Result<> set_focus() override;
  Result<> hide() override;

  GtkApp& app() const { return app_; }
  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* web_view() const { return view_; }
  unsigned load_count() const { return load_count_; }
  void count_load() { ++load_count_; }
  // The address of the page on show. The view's own address already names a page that is only
  // being loaded, while the page on show can still ask for things.
  const std::string& committed_uri() const { return committed_uri_; }
  void page_committed();
  void forget_widgets() { window_ = nullptr, view_ = nullptr; }

 private:
  GtkApp& app_;
  std::string label_;
  GtkWindow* window_;
  WebKitWebView* view_;
  unsigned load_count_ = 0;
  std::string committed_uri_;
};

class ShellMenuItem : public MenuItem {
 public:
  ShellMenuItem(std::string id, std::string text, bool enabled, std::optional<std::string> accel)
      : id_(std::move(id)), text_(std::move(text)), enabled_(enabled), accel_(std::move(accel)) {}
  const std::string& id() const override { return id_; }
  const std::string& text() const override { return text_; }
  bool enabled() const { return enabled_; }
  const std::optional<std::string>& accelerator() const { return accel_; }

 private:
  std::string id_, text_;
  bool enabled_;
  std::optional<std::string> accel_;
};

class ShellMenu : public Menu {
 public:
  explicit ShellMenu(std::vector<std::shared_ptr<MenuItem>> items) : items_(std::move(items)) {}
  const std::vector<std::shared_ptr<MenuItem>>& items() const override { return items_; }

 private:
  std::vector<std::shared_ptr<MenuItem>> items_;
};

// Both tray kinds share the menu, the handlers and the pop-up menu.
class ShellTray : public TrayIcon {
 public:
  ShellTray(GtkApp& app, TrayIconSpec spec);
  ~ShellTray() override;
  const std::string& id() const override { return spec_.id; }
  AppHandle& app_handle() override;
  virtual const char* kind() const = 0;

  // Pages change the image and the tooltip through the script bridge: kept in the spec, then shown.
  void set_image(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba);
  void set_tooltip(std::string text);

  void dispatch(const TrayEvent& event);
  void dispatch_menu(const std::string& item_id);
  void popup_menu();

 protected:
  // Show the spec's image or tooltip after a change.
  virtual void image_changed() = 0;
  virtual void tooltip_changed() = 0;

  GtkApp& app_;
  TrayIconSpec spec_;
  GtkWidget* popup_ = nullptr;
};

// StatusNotifierItem over D-Bus, or null when no watcher owns its name.
std::shared_ptr<ShellTray> make_status_notifier_tray(GtkApp& app, TrayIconSpec& spec, std::string& error);
std::shared_ptr<ShellTray> make_status_icon_tray(GtkApp& app, TrayIconSpec spec);

struct BuilderSettings {
  std::vector<Facility> facilities;
  SetupHandler setup;
  std::vector<WindowEventHandler> window_handlers;
  std::vector<WebViewCreatedHandler> web_view_handlers;
};

class GtkApp : public App {
 public:
  GtkApp(BuilderSettings settings, std::unique_ptr<const context::AppContext> context, GtkApplication* app);
  ~GtkApp() override;

  const context::AppContext& context() const override { return *context_; }
  Window* get_window(std::string_view label) override;
  Result<Window*> create_window(const WindowSpec& spec) override;
  void exit(int status) override;
  Result<std::shared_ptr<MenuItem>> create_menu_item(std::string id, std::string text, bool enabled,
                                                     std::optional<std::string> accelerator) override;
  Result<std::shared_ptr<Menu>> create_menu(std::vector<std::shared_ptr<MenuItem>> items) override;
  Result<std::shared_ptr<TrayIcon>> build_tray_icon(TrayIconSpec spec) override;
  void run(RunEventHandler handler) override;

  GtkApplication* application() const { return app_; }
  GDBusConnection* bus() const;
  WebKitWebContext* web_context() const { return web_context_.get(); }
  // The check of what pages may do: the compiled-in set (the test build's may name its own server). May be null.
  const std::shared_ptr<const context::PermissionAuthority>& permissions() const { return permissions_; }
  const std::map<std::string, std::unique_ptr<GtkShellWindow>, std::less<>>& windows() const { return windows_; }
  const std::vector<std::shared_ptr<ShellTray>>& trays() const { return trays_; }
  bool any_window_visible() const;
  void send_run_event(const RunEvent& event);
  // A process-end request from outside (a signal): the run handler hears it first.
  void request_exit(int status);

  // Signal trampolines.
  void on_activate();
  gboolean on_delete(GtkShellWindow& window);
  void on_page_close(GtkShellWindow& window);
  void on_destroy(GtkShellWindow& window);
  void on_focus(GtkShellWindow& window, bool in);
  void on_load_changed(GtkShellWindow& window, WebKitLoadEvent event);
  gboolean on_permission_request(GtkShellWindow& window, WebKitPermissionRequest* request);

 private:
  void start();
  void init_web_context();
  void send_window_event(GtkShellWindow& window, const WindowEvent& event);

  BuilderSettings settings_;
  std::unique_ptr<const context::AppContext> context_;
  GtkApplication* app_;
  GObjectPtr<WebKitWebContext> web_context_;
  std::shared_ptr<const context::PermissionAuthority> permissions_;
  std::map<std::string, std::unique_ptr<GtkShellWindow>, std::less<>> windows_;
  std::vector<std::shared_ptr<ShellTray>> trays_;
  RunEventHandler run_handler_;
  bool started_ = false;
  std::optional<int> exit_status_;
  // Last: it goes first, while the windows it serves still exist.
  std::unique_ptr<BridgeHost> bridge_;
};

#ifdef TESSARUNE_TEST_HOOKS
namespace test_hooks {
// The start address of window `main` in test builds.
const char* main_url_override();
void install(GtkApp& app);
void on_load_finished(GtkShellWindow& window);
// The page's console goes to standard output, where the GUI tests read it.
void on_view_created(WebKitWebView* view);
// The updater of the test build: only the update server a test names, never the configured one.
std::shared_ptr<const updater::Updater> make_updater(const context::AppContext& context);
// The permission check of the test build: the development server's place may be taken by a test's own server.
std::shared_ptr<const context::PermissionAuthority> permissions(const context::AppContext& context);
}  // namespace test_hooks
#endif

}  // namespace tessarune::platform::gtk
