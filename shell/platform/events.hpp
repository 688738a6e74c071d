// Events the platform delivers to the shell's handlers, as plain values.
#pragma once

#include <optional>
#include <string>

namespace tessarune::platform {

enum class MouseButton { Left, Right, Middle };
enum class MouseButtonState { Up, Down };
enum class TrayEventKind { Click, DoubleClick, Enter, Move, Leave };

struct TrayEvent {
  TrayEventKind kind = TrayEventKind::Click;
  MouseButton button = MouseButton::Left;
  MouseButtonState state = MouseButtonState::Up;
};

struct MenuEvent {
  std::string id;
};

// Lets a handler refuse a pending close; the window then stays.
class CloseRequest {
 public:
  virtual void prevent_close() = 0;

 protected:
  ~CloseRequest() = default;
};

enum class WindowEventKind { CloseRequested, Destroyed, Focused, Unfocused, Resized, Moved };

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Focused;
  CloseRequest* close = nullptr;  // set for CloseRequested only
  bool by_page = false;           // CloseRequested: the page's own window.close(), not the user
};

class ExitRequest {
 public:
  virtual void prevent_exit() = 0;

 protected:
  ~ExitRequest() = default;
};

enum class RunEventKind {
  Ready,
  Resumed,
  Reopen,         // the program was activated again (on Linux: a second launch)
  ExitRequested,  // may be vetoed through `exit`
  Exit,
  WindowEvent,
  WebviewEvent,
  Opened,
  MenuEvent,
  TrayIconEvent,
  MainEventsCleared,
};

struct RunEvent {
  RunEventKind kind = RunEventKind::Ready;
  bool has_visible_windows = false;  // Reopen: some window is on screen (not hidden, not minimised)
  ExitRequest* exit = nullptr;       // ExitRequested
  std::optional<int> exit_code;      // ExitRequested
  std::string label;                 // WindowEvent, WebviewEvent
};

}  // namespace tessarune::platform
