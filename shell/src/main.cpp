// Start-up of the desktop shell and its event handlers.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "src/shell.hpp"

namespace tessarune::shell {

using namespace platform;

namespace {

constexpr const char* kMainLabel = "main";
constexpr std::size_t kStartupStackSize = 8 * 1024 * 1024;

// Carries the job to the start-up thread and its outcome back. It lives on the waiting thread's
// stack and has no lock; the join orders the accesses.
struct StartupJob {
  const ContextFactory* build = nullptr;
  std::unique_ptr<context::AppContext> result;
  bool failed = false;
  std::string failure;
};

// An exception leaving a thread's entry function would terminate the process, so each one becomes
// text in the job, as does a null result.
void* run_startup_job(void* arg) {
  auto* job = static_cast<StartupJob*>(arg);
  pthread_setname_np(pthread_self(), "ctx-startup");
  try {
    job->result = (*job->build)();
    if (!job->result) {
      job->failed = true;
      job->failure = "no context was returned";
    }
  } catch (const std::exception& e) {
    job->failed = true;
    job->failure = e.what();
  } catch (...) {
    job->failed = true;
    job->failure = "unknown error";
  }
  return nullptr;
}

// The report must stay on one line whatever the error text holds.
std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

std::unique_ptr<context::AppContext> build_context_on_startup_thread(const ContextFactory& build) {
  StartupJob job;
  job.build = &build;

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // rc holds the first pthread error: a refused stack size skips the create, and the join is
  // reached only when a thread exists.
  int rc = pthread_attr_setstacksize(&attr, kStartupStackSize);
  pthread_t thread;
  if (rc == 0) rc = pthread_create(&thread, &attr, run_startup_job, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  // The thread borrows the job and the caller's factory by pointer, so this frame must stay until
  // the thread has ended.
  pthread_join(thread, nullptr);

  if (job.failed) {
    std::fprintf(stderr, "creating the generated application context panicked: %s\n",
                 one_line(job.failure).c_str());
    std::fflush(stderr);
    std::exit(101);
  }
  // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
  return std::move(job.result);
}

// Creates the items, then the menu that holds them, then the tray that holds the menu, and returns
// the first platform error. An unusable icon ends the process instead.
Result<> setup_app(AppHandle& app) {
  auto show = app.create_menu_item("show", "Show Tessarune", true, std::nullopt);
  if (!show) return show.error();
  auto quit = app.create_menu_item("quit", "Quit", true, std::nullopt);
  if (!quit) return quit.error();
  auto menu = app.create_menu({show.value(), quit.value()});
  if (!menu) return menu.error();

  const context::Icon& icon = app.context().default_icon;
  // Four bytes a pixel: a 32 by 32 icon needs exactly 4096. Widening the width first makes the
  // whole multiplication run in size_t.
  if (icon.rgba.empty() || icon.rgba.size() != std::size_t{icon.width} * icon.height * 4) {
    fatal("the application context has no default window icon");
  }
  TrayIconSpec tray;
  tray.id = "main-tray";
  tray.icon_width = icon.width;
  tray.icon_height = icon.height;
  tray.icon_rgba.assign(icon.rgba.begin(), icon.rgba.end());
  tray.tooltip = "Tessarune";
  tray.menu = menu.value();
  // A left click is left to handle_tray_icon_event, which shows the main window instead of the
  // menu.
  tray.menu_on_left_click = false;
  tray.on_menu_event = handle_tray_menu_event;
  tray.on_tray_icon_event = handle_tray_icon_event;
  auto built = app.build_tray_icon(std::move(tray));
  if (!built) return built.error();
  return {};
}

void show_main_window(AppHandle& app) {
  Window* window = app.get_window(kMainLabel);
  if (!window) return;
  // Each step is worth trying even when the one before failed.
  ignore(window->unminimize());
  ignore(window->show());
  ignore(window->set_focus());
}

void handle_window_event(Window& window, const WindowEvent& event) {
  // Closing "main" is refused for the user and the page alike; a window with another label, say
  // "meeting", is left to close.
  if (event.kind == WindowEventKind::CloseRequested && event.close && window.label() == kMainLabel) {
    event.close->prevent_close();
    // A page does not put the program away: only the user's close hides the main window.
    if (!event.by_page) ignore(window.hide());
  }
}

// With another window on screen, a re-open leaves a hidden main window as it is.
void handle_run_event(AppHandle& app, const RunEvent& event) {
  if (event.kind == RunEventKind::Reopen && !event.has_visible_windows) show_main_window(app);
}

void handle_tray_menu_event(AppHandle& app, const MenuEvent& event) {
  if (event.id == "show") {
    show_main_window(app);
  } else if (event.id == "quit") {
    app.exit(0);
  }
}

void handle_tray_icon_event(TrayIcon& tray, const TrayEvent& event) {
  // Matching the release alone keeps the press of the same click from showing the window as well.
  if (event.kind == TrayEventKind::Click && event.button == MouseButton::Left &&
      event.state == MouseButtonState::Up) {
    show_main_window(tray.app_handle());
  }
}

// Facilities and handlers go to the builder before build(), which takes ownership of the context.
// This call blocks while the start-up thread makes that context, and the run handler is passed
// last, to run().
void run_shell(const BuilderFactory& make_builder, const ContextFactory& build_context) {
  std::unique_ptr<Builder> builder = make_builder();
  builder->register_facility({"updater", {}});
  builder->register_facility({"shell", {}});
  builder->register_facility({"opener", {{"open_links_on_click", "true"}}});
  builder->register_facility({"notification", {{"platform_is_windows", "false"}}});
  builder->set_setup(setup_app);
  builder->on_window_event(handle_window_event);

  std::unique_ptr<context::AppContext> context = build_context_on_startup_thread(build_context);

  auto app = builder->build(std::move(context));
  if (!app) fatal("error while building the tessarune application: " + app.error().message);
  app.value()->run(handle_run_event);
}

}  // namespace tessarune::shell

#ifndef TESSARUNE_SHELL_NO_MAIN
#include "platform/gtk/gtk_platform.hpp"

int main() {
  tessarune::shell::run_shell(tessarune::platform::gtk::make_builder, tessarune::context::build_app_context);
  return 0;
}
#endif
