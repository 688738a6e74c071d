// The shell's start-up and its handlers, declared for the unit tests.
#pragma once

#include <functional>
#include <memory>

#include "context/app_context.hpp"
#include "platform/platform.hpp"

namespace tessarune::shell {

using ContextFactory = std::function<std::unique_ptr<context::AppContext>()>;

platform::Result<> setup_app(platform::AppHandle& app);
void show_main_window(platform::AppHandle& app);
void handle_window_event(platform::Window& window, const platform::WindowEvent& event);
void handle_run_event(platform::AppHandle& app, const platform::RunEvent& event);
void handle_tray_menu_event(platform::AppHandle& app, const platform::MenuEvent& event);
void handle_tray_icon_event(platform::TrayIcon& tray, const platform::TrayEvent& event);

// Builds the context on a start-up thread with an 8 MiB stack and waits for it.
// A failure of the build writes one line to standard error and ends the process with 101.
std::unique_ptr<context::AppContext> build_context_on_startup_thread(const ContextFactory& build);

// Everything `main` does, with the platform and the context builder given.
// Returns only when the backend's run loop returns (the headless one does).
void run_shell(const platform::BuilderFactory& make_builder, const ContextFactory& build_context);

}  // namespace tessarune::shell
