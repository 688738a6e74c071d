// The desktop-shell platform as the shell sees it: a builder, an application handle,
// windows, menus and a tray icon. Backends: gtk/ (the real one) and headless/ (tests).
// Every call runs on the main thread, the one that runs the event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.hpp"
#include "context/app_context.hpp"
#include "platform/events.hpp"

namespace tessarune::platform {

struct Error {
  std::string message;
};

template <class T = void>
using Result = common::Result<T, Error>;
using common::ignore;

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_minimized() const = 0;
  virtual Result<> unminimize() = 0;
  virtual Result<> show() = 0;
  virtual Result<> set_focus() = 0;
  virtual Result<> hide() = 0;
};

// Whether the window is on screen, as the re-open event counts it: a minimised window is not,
// although GTK calls it visible.
inline bool on_screen(const Window& window) { return window.is_visible() && !window.is_minimized(); }

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual const std::string& id() const = 0;
  virtual const std::string& text() const = 0;
};

class Menu {
 public:
  virtual ~Menu() = default;
  virtual const std::vector<std::shared_ptr<MenuItem>>& items() const = 0;
};

class AppHandle;

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual const std::string& id() const = 0;
  virtual AppHandle& app_handle() = 0;
};

using MenuEventHandler = std::function<void(AppHandle&, const MenuEvent&)>;
using TrayIconEventHandler = std::function<void(TrayIcon&, const TrayEvent&)>;

struct TrayIconSpec {
  std::string id;
  std::uint32_t icon_width = 0, icon_height = 0;
  std::vector<std::uint8_t> icon_rgba;  // a copy: the tray owns its image
  std::string tooltip;
  std::shared_ptr<Menu> menu;
  bool menu_on_left_click = true;
  MenuEventHandler on_menu_event;
  TrayIconEventHandler on_tray_icon_event;
};

// A window the web client asks for after start-up (e.g. a meeting window).
struct WindowSpec {
  std::string label;
  std::string title;
  std::string url;
  double width = 800, height = 600;
};

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual const context::AppContext& context() const = 0;
  // The window with this label, or null. Valid until control returns to the event loop.
  virtual Window* get_window(std::string_view label) = 0;
  virtual Result<Window*> create_window(const WindowSpec& spec) = 0;
  // Ends the process with this status once control returns to the event loop.
  virtual void exit(int status) = 0;
  virtual Result<std::shared_ptr<MenuItem>> create_menu_item(std::string id, std::string text, bool enabled,
                                                             std::optional<std::string> accelerator) = 0;
  virtual Result<std::shared_ptr<Menu>> create_menu(std::vector<std::shared_ptr<MenuItem>> items) = 0;
  // The platform keeps the tray icon, and through it the menu, alive until the process ends.
  virtual Result<std::shared_ptr<TrayIcon>> build_tray_icon(TrayIconSpec spec) = 0;
};

using SetupHandler = std::function<Result<>(AppHandle&)>;
using WindowEventHandler = std::function<void(Window&, const WindowEvent&)>;
using RunEventHandler = std::function<void(AppHandle&, const RunEvent&)>;

// A shell facility: a named group of commands and page scripts offered to the web client.
// Commands arrive with the script bridge; until then a facility is its name and settings.
struct Facility {
  std::string name;
  std::vector<std::pair<std::string, std::string>> settings;
};

// What a backend reports when it has made a web view; the script bridge attaches itself here.
struct WebViewInfo {
  std::string label;
  void* native = nullptr;  // WebKitWebView* on the GTK backend
};
using WebViewCreatedHandler = std::function<void(const WebViewInfo&)>;

class App : public AppHandle {
 public:
  // Runs the event loop. The real backend ends the process from here and never returns.
  virtual void run(RunEventHandler handler) = 0;
};

class Builder {
 public:
  virtual ~Builder() = default;
  virtual void register_facility(Facility facility) = 0;
  virtual void set_setup(SetupHandler handler) = 0;
  virtual void on_window_event(WindowEventHandler handler) = 0;
  virtual void on_web_view_created(WebViewCreatedHandler handler) = 0;
  virtual Result<std::unique_ptr<App>> build(std::unique_ptr<const context::AppContext> context) = 0;
};

using BuilderFactory = std::function<std::unique_ptr<Builder>()>;

// Writes the message as one line to standard error and ends the process with status 101.
[[noreturn]] void fatal(std::string_view message);

}  // namespace tessarune::platform
