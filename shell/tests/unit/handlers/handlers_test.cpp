// The shell's start-up and handlers on the recording platform.
#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "src/shell.hpp"

namespace {

using namespace tessarune;
using namespace tessarune::platform;
using Calls = std::vector<std::string>;
using headless::HeadlessWindow;

// Four bytes for each of 32x32 pixels give 4096 bytes, the size that the tray line in the start-up
// test expects.
const std::array<std::uint8_t, 32 * 32 * 4> kIcon{};

// Makes a new context on each call, so it can be handed to run_shell as the context builder or
// called directly. The window title, size and address set here reappear in the call list of the
// start-up test. The address text is assigned directly and not parsed, so the other parts of the
// url keep their defaults.
std::unique_ptr<context::AppContext> test_context() {
  auto ctx = std::make_unique<context::AppContext>();
  ctx->config.product_name = "Tessarune";
  ctx->config.identifier = "com.example.test";
  context::WindowConfig main;
  main.label = "main";
  main.title = "Tessarune";
  main.width = 1600;
  main.height = 900;
  main.url.text = "https://app.example.com/";
  ctx->config.windows.push_back(main);
  ctx->default_icon = {32, 32, kIcon};
  return ctx;
}

// The calls expected whenever the main window is brought back, in this order. The reopen, tray,
// menu and failure tests all compare with this one list.
const Calls kShowSteps{"main.unminimize", "main.show", "main.set_focus"};

// The shell started on the recording platform, with the start-up calls cleared.
class Started : public ::testing::Test {
 protected:
  // Runs the whole start-up, which returns here because the recording platform does not block in
  // its run step. A failed assertion in SetUp skips the test body, so the tests can use the main
  // window and the tray without checking for null. Clearing the calls last lets each test compare
  // only what it caused itself.
  void SetUp() override {
    shell::run_shell(p.builder_factory(), test_context);
    ASSERT_NE(p.window("main"), nullptr);
    ASSERT_NE(p.tray("main-tray"), nullptr);
    p.calls.clear();
  }
  headless::Platform p;
};

TEST(Startup, RunsTheStepsInOrderAndBuildsTheTray) {
  headless::Platform p;
  // The builder logs a line of its own, which fixes its place in the sequence: after the
  // facilities and handlers are registered and before the build.
  shell::run_shell(p.builder_factory(), [&p] {
    p.log("context");
    return test_context();
  });
  const Calls expected{
      "builder",
      "facility updater",
      "facility shell",
      "facility opener open_links_on_click=true",
      "facility notification platform_is_windows=false",
      "set_setup",
      "on_window_event",
      "context",
      "build",
      "run",
      "window.main created \"Tessarune\" 1600x900 https://app.example.com/",
      "menu_item.show \"Show Tessarune\" enabled accel=none",
      "menu_item.quit \"Quit\" enabled accel=none",
      "menu [show,quit]",
      "tray main-tray icon=32x32/4096 tooltip=\"Tessarune\" menu=[show,quit] menu_on_left_click=false",
  };
  // The whole list is compared, so an extra, missing or reordered call fails. The main window is
  // created before the first menu item, and the tray comes last because it needs the finished
  // menu.
  EXPECT_EQ(p.calls, expected);
  // An empty status means that nothing asked the program to exit during start-up.
  EXPECT_FALSE(p.exit_status);
}

TEST(Startup, BuildsTheContextOnANamedThreadWithAnEightMiBStack) {
  pthread_t caller = pthread_self();
  bool other_thread = false;
  std::size_t stack = 0;
  char name[32] = {};
  // The builder writes to locals of this test by reference, and they are read right after the
  // call. That works because the call returns only once the builder has finished and its context
  // is handed back.
  auto ctx = shell::build_context_on_startup_thread([&] {
    other_thread = !pthread_equal(caller, pthread_self());
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    // Linux limits a thread name to 15 characters and a NUL, so a longer name could not be set;
    // the expected one has 11.
    pthread_getname_np(pthread_self(), name, sizeof name);
    return test_context();
  });
  ASSERT_TRUE(ctx);
  EXPECT_EQ(ctx->config.product_name, "Tessarune");
  EXPECT_TRUE(other_thread);
  // The comparison is exact: 8 MiB is 8388608 bytes. The size is read from the running thread
  // itself, not from the attributes requested for it.
  EXPECT_EQ(stack, 8u * 1024 * 1024);
  EXPECT_STREQ(name, "ctx-startup");
}

using StartupDeathTest = ::testing::Test;

// EXPECT_EXIT runs the block in a child process, so the exit does not end the test program. If
// run_shell returned, the extra line on standard error would break the anchored pattern and status
// 0 would fail as well. The newline inside the exception text must come out as a space, so the
// report stays on one line.
TEST(StartupDeathTest, ContextFailureWritesOneLineAndExits101BeforeAnyBuild) {
  auto throwing = []() -> std::unique_ptr<context::AppContext> {
    throw std::invalid_argument("bad url\nsecond line");
  };
  EXPECT_EXIT(
      {
        headless::Platform p;
        shell::run_shell(p.builder_factory(), throwing);
        std::fprintf(stderr, "built: %zu calls\n", p.calls.size());
        std::exit(0);
      },
      ::testing::ExitedWithCode(101),
      "^creating the generated application context panicked: bad url second line\n$");
}

// The text of std::bad_alloc depends on the standard library, so the pattern accepts any text that
// is not empty after the prefix.
TEST(StartupDeathTest, OutOfMemoryInTheContextBuildExits101) {
  auto exhausted = []() -> std::unique_ptr<context::AppContext> { throw std::bad_alloc(); };
  EXPECT_EXIT(shell::build_context_on_startup_thread(exhausted), ::testing::ExitedWithCode(101),
              "^creating the generated application context panicked: .+\n$");
}

// A start-up step that fails ends the process with status 101 and its message on standard error.
struct FatalStep {
  // Becomes part of the test name, so it has to be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  // Names of platform steps that are made to fail; several can be given to show which failure is
  // reported first.
  std::vector<std::string> failing;
  const char* message;  // a pattern for standard error
};

// Googletest runs suites whose names end in DeathTest before the others, which keeps their child
// processes clear of threads that other tests may have started.
class FatalStartupDeathTest : public ::testing::TestWithParam<FatalStep> {};

// The platform is created inside the block and so exists only in the child process. Reaching the
// exit with status 0 means that no step was fatal, and the case fails.
TEST_P(FatalStartupDeathTest, IsFatalWith101) {
  EXPECT_EXIT(
      {
        headless::Platform p;
        for (const auto& step : GetParam().failing) p.failing.insert(step);
        shell::run_shell(p.builder_factory(), test_context);
        std::exit(0);
      },
      ::testing::ExitedWithCode(101), GetParam().message);
}

// The patterns tell the stages apart. A failure in the setup hook carries the extra words about
// the hook, while a failure to create the main window has only the outer prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, FatalStartupDeathTest,
    ::testing::Values(
        FatalStep{"ShellBuildFailure", {"build"}, "^error while building the tessarune application: build failed"},
        // menu_item.show failing too would change the message if setup ran.
        FatalStep{"MainWindowFailureWithoutCallingSetup",
                  {"window.main", "menu_item.show"},
                  "^Failed to setup app: window.main failed \\(injected\\)\n$"},
        FatalStep{"SetupFailure",
                  {"tray"},
                  "^Failed to setup app: error encountered during setup hook: tray failed \\(injected\\)\n$"}),
    [](const ::testing::TestParamInfo<FatalStep>& info) { return std::string(info.param.name); });

// Calls setup_app directly, because only the icon matters here and the rest of start-up is not
// needed. The result is discarded since the process has to end inside the call. The pattern is not
// anchored, so other text may surround the message.
TEST(StartupDeathTest, MissingDefaultIconIsFatal) {
  EXPECT_EXIT(
      {
        headless::Platform p;
        auto ctx = test_context();
        ctx->default_icon = {};
        p.set_context(std::move(ctx));
        (void)shell::setup_app(p.app());
        std::exit(0);
      },
      ::testing::ExitedWithCode(101), "no default window icon");
}

struct SetupFailure {
  const char* failing;
  // Beginnings of the calls expected up to and including the failing one.
  Calls calls;
};

class SetupFailures : public ::testing::TestWithParam<SetupFailure> {};

// A failing step is still recorded, so it is the last entry in the list, and any call after it
// would change the count. With the menu failing, for example, there are three calls and the tray
// is not requested.
TEST_P(SetupFailures, StopAtTheFailingStepAndReturnItsError) {
  headless::Platform p;
  p.set_context(test_context());
  p.failing.insert(GetParam().failing);
  Result<> r = shell::setup_app(p.app());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, std::string(GetParam().failing) + " failed (injected)");
  ASSERT_EQ(p.calls.size(), GetParam().calls.size());
  // rfind with position 0 tests for a prefix, because the recorded calls go on with details such
  // as the item text. The size assertion above keeps the index in range for both lists.
  for (std::size_t i = 0; i < p.calls.size(); ++i) EXPECT_EQ(p.calls[i].rfind(GetParam().calls[i], 0), 0u);
  EXPECT_EQ(p.tray("main-tray"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupFailures,
    ::testing::Values(SetupFailure{"menu_item.show", {"menu_item.show"}},
                      SetupFailure{"menu_item.quit", {"menu_item.show", "menu_item.quit"}},
                      SetupFailure{"menu", {"menu_item.show", "menu_item.quit", "menu"}},
                      SetupFailure{"tray", {"menu_item.show", "menu_item.quit", "menu", "tray"}}));

struct WindowCase {
  const char* name;
  const char* label;
  WindowEventKind kind;
  // For a close request this is the value expected from request_close. For other events it stays
  // false, and the visibility check below relies on that.
  bool refused;
  Calls calls;
  bool by_page = false;  // a close the page asked for with window.close()
};

class WindowEvents : public Started, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowEvents, Table) {
  const WindowCase& c = GetParam();
  // Adding windows records no call, so the expected lists hold only what the event caused.
  p.add_window("meeting-r1");
  p.add_window("settings");
  // Close requests take a separate path because they have an answer: whether the handler refused
  // them. The other kinds are simply delivered.
  if (c.kind == WindowEventKind::CloseRequested) {
    EXPECT_EQ(p.request_close(c.label, c.by_page), c.refused);
  } else {
    p.send_window_event(c.label, c.kind);
  }
  EXPECT_EQ(p.calls, c.calls);
  // A window goes away only after a close request that was not refused. Sending a Destroyed event
  // just informs the handler, so the main window still exists in that case.
  EXPECT_EQ(p.window(c.label) != nullptr, c.refused || c.kind != WindowEventKind::CloseRequested);
  // `main` is left alone by events on other windows, and hidden only by the user's close of it.
  ASSERT_NE(p.window("main"), nullptr);
  // False only when label is main, refused is true and by_page is false, which is MainCloseHides.
  // In MainPageCloseStays by_page is true, so the window must stay visible although the close was
  // refused.
  EXPECT_EQ(p.window("main")->is_visible(), std::string(c.label) != "main" || !c.refused || c.by_page);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowEvents,
    ::testing::Values(
        WindowCase{"MainCloseHides", "main", WindowEventKind::CloseRequested, true,
                   {"main.prevent_close", "main.hide"}},
        WindowCase{"MeetingCloseCloses", "meeting-r1", WindowEventKind::CloseRequested, false,
                   {"meeting-r1.destroyed"}},
        WindowCase{"OtherCloseCloses", "settings", WindowEventKind::CloseRequested, false,
                   {"settings.destroyed"}},
        WindowCase{"MainPageCloseStays", "main", WindowEventKind::CloseRequested, true, {"main.prevent_close"}, true},
        WindowCase{"MeetingPageCloseCloses", "meeting-r1", WindowEventKind::CloseRequested, false,
                   {"meeting-r1.destroyed"}, true},
        WindowCase{"MainFocused", "main", WindowEventKind::Focused, false, {}},
        WindowCase{"MainResized", "main", WindowEventKind::Resized, false, {}},
        WindowCase{"MainMoved", "main", WindowEventKind::Moved, false, {}},
        WindowCase{"MainDestroyed", "main", WindowEventKind::Destroyed, false, {}},
        WindowCase{"MeetingFocused", "meeting-r1", WindowEventKind::Focused, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The close is refused before hiding is tried. In the other order, a failed hide could let the
// window be destroyed, and nothing would be left to bring back.
TEST_F(Started, MainCloseIsRefusedEvenWhenHidingFails) {
  p.failing.insert("main.hide");
  EXPECT_TRUE(p.request_close("main"));
  EXPECT_EQ(p.calls, (Calls{"main.prevent_close", "main.hide"}));
  EXPECT_NE(p.window("main"), nullptr);
}

struct RunCase {
  const char* name;
  RunEventKind kind;
  bool has_visible_windows;
  Calls calls;
};

class RunEvents : public Started, public ::testing::WithParamInterface<RunCase> {};

// Sends the event with a given visibility flag, so this tests the handler's decision alone. The
// Reopen suite below lets the platform work the flag out.
TEST_P(RunEvents, Table) {
  RunEvent e{GetParam().kind};
  e.has_visible_windows = GetParam().has_visible_windows;
  p.send_run_event(e);
  EXPECT_EQ(p.calls, GetParam().calls);
  // Holds for the Exit event too: the handler is told about it and does not set a status itself.
  EXPECT_FALSE(p.exit_status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunEvents,
    ::testing::Values(RunCase{"ReopenWhileNoneVisible", RunEventKind::Reopen, false, kShowSteps},
                      RunCase{"ReopenWhileOneVisible", RunEventKind::Reopen, true, {}},
                      RunCase{"Ready", RunEventKind::Ready, false, {}},
                      RunCase{"Resumed", RunEventKind::Resumed, false, {}},
                      RunCase{"Exit", RunEventKind::Exit, false, {}},
                      RunCase{"WindowEvent", RunEventKind::WindowEvent, false, {}},
                      RunCase{"WebviewEvent", RunEventKind::WebviewEvent, false, {}},
                      RunCase{"Opened", RunEventKind::Opened, false, {}},
                      RunCase{"MenuEvent", RunEventKind::MenuEvent, false, {}},
                      RunCase{"TrayIconEvent", RunEventKind::TrayIconEvent, false, {}},
                      RunCase{"MainEventsCleared", RunEventKind::MainEventsCleared, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The false result means that the exit was not refused, unlike a close of the main window, and the
// empty list shows that no window was touched on the way.
TEST_F(Started, ExitRequestIsNeverVetoed) {
  EXPECT_FALSE(p.request_exit());
  EXPECT_EQ(p.calls, Calls{});
}

// Closing only hides the main window, and minimising it as well makes each of the three show steps
// necessary. Comparing the pointers proves that the window is reused and not created again.
TEST_F(Started, ReopenAfterCloseShowsTheSameWindowAgain) {
  const HeadlessWindow* before = p.window("main");
  p.request_close("main");
  p.window("main")->set_minimized(true);
  p.reopen();
  EXPECT_EQ(p.window("main"), before);
  EXPECT_TRUE(p.window("main")->is_visible());
  EXPECT_FALSE(p.window("main")->is_minimized());
  EXPECT_TRUE(p.window("main")->focused());
}

// A second launch: what the running program counts as a visible window, and what it then does.
struct ReopenCase {
  const char* name;
  bool main_visible, main_minimized;
  bool meeting_visible, meeting_minimized;
  // Whether the main window is expected to be brought back.
  bool shows;
};

class Reopen : public Started, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(Reopen, ShowsMainOnlyWhenNoWindowIsOnScreen) {
  const ReopenCase& c = GetParam();
  HeadlessWindow& main = *p.window("main");
  // Hiding records a call and needs a successful result to make the case valid. The recorded call
  // is removed by the clear below, before the reopen.
  if (!c.main_visible) ASSERT_TRUE(main.hide());
  main.set_minimized(c.main_minimized);
  HeadlessWindow& meeting = p.add_window("meeting-r1", c.meeting_visible);
  meeting.set_minimized(c.meeting_minimized);
  p.calls.clear();

  // The platform derives the visibility flag from its windows. A minimised window does not count
  // as on screen, so MainMinimized shows the main window although it was never hidden.
  p.reopen();

  EXPECT_EQ(p.calls, c.shows ? kShowSteps : Calls{});
  if (c.shows) {
    EXPECT_TRUE(main.is_visible());
    EXPECT_FALSE(main.is_minimized());
    EXPECT_TRUE(main.focused());
  }
}

// In MainMinimizedMeetingShown one meeting window on screen is enough to leave the main window
// minimised. When that window is minimised too, the main one comes back.
INSTANTIATE_TEST_SUITE_P(
    Table, Reopen,
    ::testing::Values(ReopenCase{"MainShown", true, false, false, false, false},
                      ReopenCase{"MainMinimized", true, true, false, false, true},
                      ReopenCase{"MainHidden", false, false, false, false, true},
                      ReopenCase{"MainMinimizedMeetingShown", true, true, true, false, false},
                      ReopenCase{"BothMinimized", true, true, true, true, true},
                      ReopenCase{"MainHiddenMeetingMinimized", false, false, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The context is set without running start-up, so no main window is created. The meeting window
// shows that the handlers do not fall back on some other window when main is missing.
TEST(Handlers, DoNothingWithoutAMainWindow) {
  headless::Platform p;
  p.set_context(test_context());
  p.add_window("meeting-r1");
  shell::show_main_window(p.app());
  shell::handle_run_event(p.app(), RunEvent{RunEventKind::Reopen});
  shell::handle_tray_menu_event(p.app(), MenuEvent{"show"});
  EXPECT_EQ(p.calls, Calls{});
}

struct MenuCase {
  const char* id;
  Calls calls;
  // Empty means that no exit was asked for, which has to stay distinct from an exit with status 0.
  std::optional<int> exit_status;
};

class MenuEvents : public Started, public ::testing::WithParamInterface<MenuCase> {};

// Ids are matched exactly: a different case, a trailing space, an empty id or the id of the tray
// itself must do nothing.
TEST_P(MenuEvents, Table) {
  p.choose_menu_item("main-tray", GetParam().id);
  EXPECT_EQ(p.calls, GetParam().calls);
  EXPECT_EQ(p.exit_status, GetParam().exit_status);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuEvents,
                         ::testing::Values(MenuCase{"show", kShowSteps, std::nullopt},
                                           MenuCase{"quit", {"exit 0"}, 0},
                                           MenuCase{"Show", {}, std::nullopt},
                                           MenuCase{"quit ", {}, std::nullopt},
                                           MenuCase{"", {}, std::nullopt},
                                           MenuCase{"main-tray", {}, std::nullopt}),
                         [](const auto& info) { return "Id" + std::to_string(info.index); });

// Quit must not run into the rule that turns a close into a hide, so the exit is the only call
// expected, with no prevent_close before it.
TEST_F(Started, QuitWhileMainIsHiddenEndsWithZero) {
  p.request_close("main");
  ASSERT_FALSE(p.window("main")->is_visible());
  p.calls.clear();
  p.choose_menu_item("main-tray", "quit");
  EXPECT_EQ(p.calls, Calls{"exit 0"});
  EXPECT_EQ(p.exit_status, 0);
}

struct TrayCase {
  TrayEvent event;
  bool shows;
};

class TrayEvents : public Started, public ::testing::WithParamInterface<TrayCase> {};

// One click sends a press and a release. Acting on the release alone brings the window up once per
// click, and a double-click event adds nothing of its own.
TEST_P(TrayEvents, OnlyTheReleaseOfALeftClickShowsMain) {
  p.click_tray("main-tray", GetParam().event);
  EXPECT_EQ(p.calls, GetParam().shows ? kShowSteps : Calls{});
  EXPECT_FALSE(p.exit_status);
}

// Builds a name such as ClickLeftUp. The enum values are used as indexes, so both arrays must keep
// the order of their enums, and a new enumerator needs an entry here or the index runs past the
// end.
std::string tray_case_name(const ::testing::TestParamInfo<TrayCase>& info) {
  const TrayEvent& e = info.param.event;
  static const char* kinds[] = {"Click", "DoubleClick", "Enter", "Move", "Leave"};
  static const char* buttons[] = {"Left", "Right", "Middle"};
  return std::string(kinds[int(e.kind)]) + buttons[int(e.button)] +
         (e.state == MouseButtonState::Up ? "Up" : "Down");
}

using K = TrayEventKind;
using B = MouseButton;
using S = MouseButtonState;
INSTANTIATE_TEST_SUITE_P(Table, TrayEvents,
                         ::testing::Values(TrayCase{{K::Click, B::Left, S::Up}, true},
                                           TrayCase{{K::Click, B::Left, S::Down}, false},
                                           TrayCase{{K::Click, B::Right, S::Down}, false},
                                           TrayCase{{K::Click, B::Right, S::Up}, false},
                                           TrayCase{{K::Click, B::Middle, S::Up}, false},
                                           TrayCase{{K::DoubleClick, B::Left, S::Up}, false},
                                           TrayCase{{K::DoubleClick, B::Left, S::Down}, false},
                                           TrayCase{{K::Enter, B::Left, S::Up}, false},
                                           TrayCase{{K::Move, B::Left, S::Up}, false},
                                           TrayCase{{K::Leave, B::Left, S::Up}, false}),
                         tray_case_name);

// Every combination of failing steps: all three are still requested, in order.
class ShowWithFailures : public Started, public ::testing::WithParamInterface<int> {};

// Each bit of the mask makes one step fail: 1 unminimize, 2 show, 4 set_focus. With mask 5 the
// window must end up visible but still minimised and without focus, and all three calls must be
// recorded.
TEST_P(ShowWithFailures, RequestsAllThreeSteps) {
  const int mask = GetParam();
  const std::array<const char*, 3> steps{"main.unminimize", "main.show", "main.set_focus"};
  for (int i = 0; i < 3; ++i) {
    if (mask & (1 << i)) p.failing.insert(steps[i]);
  }
  // Starts from a hidden and minimised window, so that a step that succeeds changes something the
  // checks below can see.
  p.request_close("main");
  p.window("main")->set_minimized(true);
  p.calls.clear();

  shell::show_main_window(p.app());

  EXPECT_EQ(p.calls, kShowSteps);
  const HeadlessWindow& w = *p.window("main");
  EXPECT_EQ(w.is_minimized(), bool(mask & 1));
  EXPECT_EQ(w.is_visible(), !(mask & 2));
  EXPECT_EQ(w.focused(), !(mask & 4));
}

// The upper bound is excluded, so the masks run from 0 to 7, which covers all 2^3 combinations.
INSTANTIATE_TEST_SUITE_P(AllMasks, ShowWithFailures, ::testing::Range(0, 8));

}  // namespace
