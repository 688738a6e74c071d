/*
 * Sends request texts through a Dispatcher and checks the exact replies, the addresses launched
 * and the view's resources. Each test builds its own View and dispatches it with a page address
 * and a message; what is allowed depends on the view's label and that address. Some tests add
 * handlers of their own to see what a handler is given and how its Reply behaves when it is used
 * twice, kept or dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "bridge/facilities/facilities.hpp"
#include "bridge/wire.hpp"
#include "common.hpp"

using namespace tessarune::bridge;
using tessarune::context::PermissionAuthority;

namespace {

constexpr const char* kLocal = "tessarune://localhost/index.html";

struct Fixture : ::testing::Test {
  // Launcher and hub stand before the dispatcher, which is given their addresses: members are
  // destroyed in reverse order, so the dispatcher goes first.
  test::RecordingLauncher launcher;
  EventHub hub;
  Dispatcher d{std::make_shared<PermissionAuthority>("tessarune.com", "localhost"), Services{&launcher, &hub}};
  Fixture() {
    register_resources(d);
    register_events(d);
    register_opener(d);
    register_shell(d);
  }
  // Every answer the call produced, in order.
  std::vector<std::string> call(View& v, std::string_view url, std::string_view message) {
    // The callback writes to this local vector by reference, so it fits handlers that answer
    // before dispatch returns. Where the answer comes later, the test calls dispatch itself with a
    // longer-lived vector.
    std::vector<std::string> out;
    d.dispatch(v, url, message, [&](std::string reply) { out.push_back(std::move(reply)); });
    return out;
  }
  std::string one(View& v, std::string_view url, std::string_view message) {
    auto r = call(v, url, message);
    EXPECT_EQ(r.size(), 1u) << message;
    return r.empty() ? "" : r[0];
  }
  // The arguments are pasted in unchanged, so they must already be JSON text: id 9,
  // resources.close and {"rid":1} give {"id":9,"cmd":"resources.close","args":{"rid":1}}.
  static std::string req(int id, std::string_view cmd, std::string_view args = "{}") {
    return "{\"id\":" + std::to_string(id) + ",\"cmd\":\"" + std::string(cmd) + "\",\"args\":" + std::string(args) + "}";
  }
};

struct Image : Resource {
  std::string_view kind() const override { return "image"; }
};

using Dispatch = Fixture;

TEST_F(Dispatch, AnswersTheExampleCallsExactly) {
  for (const auto& ex : test::examples()["calls"]) {
    SCOPED_TRACE(ex["name"].get<std::string>());
    // The launcher is shared by the whole loop; without this, one example's launches would count
    // towards the next.
    launcher.launched.clear();
    View v(ex["window"].get<std::string>(), ex["window"].get<std::string>());
    auto replies = call(v, ex["url"].get<std::string>(), ex["request"].get<std::string>());
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], ex["reply"].get<std::string>());
    if (ex.contains("launched")) {
      EXPECT_EQ(launcher.launched, ex["launched"].get<std::vector<std::string>>());
    }
  }
}

TEST_F(Dispatch, CallerIsTheViewNotTheMessage) {
  // The next test gets an ok for this command from the same page with the view main, so the label
  // is what brings the refusal.
  View meeting("window-17-ab", "window-17-ab");
  // Naming another window or address in the arguments changes nothing.
  EXPECT_EQ(one(meeting, kLocal, req(1, "opener.open_url", R"({"url":"https://a.example","label":"main"})")),
            R"({"id":1,"ok":false,"error":"Command opener.open_url not allowed by ACL"})");
  EXPECT_TRUE(launcher.launched.empty());
}

// One view object serves all three calls and only the address given to dispatch changes, so
// permission must be worked out per call, not remembered from the first.
TEST_F(Dispatch, FollowsTheViewToANewAddress) {
  View v("main", "main");
  auto ok = req(1, "opener.open_url", R"({"url":"https://a.example"})");
  EXPECT_EQ(one(v, kLocal, ok), R"({"id":1,"ok":true,"value":null})");
  EXPECT_EQ(one(v, "https://evil.example/", ok), R"({"id":1,"ok":false,"error":"Command opener.open_url not allowed by ACL"})");
  EXPECT_EQ(one(v, "https://acme.tessarune.com/", ok), R"({"id":1,"ok":true,"value":null})");
  EXPECT_EQ(launcher.launched.size(), 2u);
}

TEST_F(Dispatch, OpenUrlKeepsToItsScope) {
  View v("main", "main");
  // The view main may call this command from the local page, so the refusals here come from the
  // address scope and carry its message, not the ACL one.
  struct {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.org/x", true},     {"http://example.org", true},  {"mailto:a@example.org", true},
               {"tel:+4930123", false},             {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
               {"data:text/html,<script>", false}, {"smb://host/share", false},   {"", false}};
  for (const auto& c : cases) {
    launcher.launched.clear();
    Json args = {{"url", c.url}};
    auto reply = one(v, kLocal, req(3, "opener.open_url", to_text(args)));
    if (c.opens) {
      EXPECT_EQ(reply, R"({"id":3,"ok":true,"value":null})") << c.url;
      EXPECT_EQ(launcher.launched, std::vector<std::string>{c.url});
    } else {
      EXPECT_EQ(reply, reply_error(3, std::string("Not allowed to open url ") + c.url)) << c.url;
      EXPECT_TRUE(launcher.launched.empty()) << c.url;
    }
  }
}

TEST_F(Dispatch, ShellOpenKeepsToItsAddressRule) {
  struct {
    const char* path;
    bool opens;
  } cases[] = {{"https://example.org", true}, {"http://a.b", true}, {"mailto:ab", true},   {"tel:12", true},
               {"https://a", false},          {"https://", false},  {"https://-x", false}, {"tel:1", false},
               {"tel:+49", false},            {"ftp://a.b", false}, {"file:///x", false},  {"HTTPS://a.b", false},
               {"https://a\nb", false},       {"javascript:x", false}};
  for (const auto& c : cases) EXPECT_EQ(shell_open_allowed(c.path), c.opens) << c.path;

  View v("main", "main");
  EXPECT_EQ(one(v, kLocal, req(1, "shell.open", R"({"path":"https://example.org"})")), R"({"id":1,"ok":true,"value":null})");
  EXPECT_EQ(one(v, kLocal, req(2, "shell.open", R"({"path":"file:///etc/passwd"})")),
            R"({"id":2,"ok":false,"error":"Not allowed to open path file:///etc/passwd"})");
  EXPECT_EQ(launcher.launched, std::vector<std::string>{"https://example.org"});
}

TEST_F(Dispatch, LaunchFailureIsReported) {
  View v("main", "main");
  launcher.fail = true;
  EXPECT_EQ(one(v, kLocal, req(1, "opener.open_url", R"({"url":"https://example.org"})")),
            R"({"id":1,"ok":false,"error":"Failed to open https://example.org: no handler"})");
}

TEST_F(Dispatch, ResourcesAreClosedOncePerView) {
  View v("main", "main"), other("meeting-1", "meeting-1");
  auto a = v.resources().add(std::make_shared<Image>());
  auto b = v.resources().add(std::make_shared<Image>());
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  auto close = [](ResourceId id) { return req(9, "resources.close", "{\"rid\":" + std::to_string(id) + "}"); };
  // Another view's table does not know this view's ids.
  EXPECT_EQ(one(other, kLocal, close(a)), R"({"id":9,"ok":false,"error":"Resource 1 not found"})");
  EXPECT_EQ(one(v, kLocal, close(a)), R"({"id":9,"ok":true,"value":null})");
  EXPECT_EQ(one(v, kLocal, close(a)), R"({"id":9,"ok":false,"error":"Resource 1 not found"})");
  EXPECT_EQ(v.resources().size(), 1u);
  EXPECT_NE(v.resources().get_as<Image>(b), nullptr);
  // Ids are not reused.
  EXPECT_EQ(v.resources().add(std::make_shared<Image>()), 3u);
  // Ids start at 1, so 0 is turned down as an argument, with a different message from that of an
  // id that is not found.
  EXPECT_EQ(one(v, kLocal, req(9, "resources.close", R"({"rid":0})")),
            R"({"id":9,"ok":false,"error":"Invalid args for command resources.close: `rid` is out of range"})");
  EXPECT_EQ(one(v, kLocal, req(9, "resources.close", R"({"rid":"2"})")),
            R"({"id":9,"ok":false,"error":"Invalid args for command resources.close: `rid` must be a whole number"})");
  // Resources belong to the page: ids 2 and 3 are still open here and go when the page changes.
  v.page_changed();
  EXPECT_EQ(v.resources().size(), 0u);
}

// Handlers under test are registered on allowed keys that the core facilities leave free.
TEST_F(Dispatch, EveryRequestGetsExactlyOneAnswer) {
  View v("main", "main");
  d.add("app.name", [](CallContext&, const Json&, Reply) {});  // drops the reply
  EXPECT_EQ(call(v, kLocal, req(1, "app.name")),
            std::vector<std::string>{R"({"id":1,"ok":false,"error":"Command app.name ended without an answer"})"});

  // The first answer wins. The later ok and fail must be swallowed, because the page matches one
  // reply to each request id.
  d.add("app.version", [](CallContext&, const Json&, Reply r) {
    r.ok("3.1.56");
    r.ok("again");
    r.fail("and again");
  });
  EXPECT_EQ(call(v, kLocal, req(2, "app.version")), std::vector<std::string>{R"({"id":2,"ok":true,"value":"3.1.56"})"});

  // The exception arrives after the answer, so turning it into an error reply would give the page
  // a second one.
  d.add("app.identifier", [](CallContext&, const Json&, Reply r) {
    r.ok(1);
    throw std::runtime_error("late");
  });
  EXPECT_EQ(call(v, kLocal, req(3, "app.identifier")).size(), 1u);

  // A CommandError's text reaches the page word for word; other exceptions, as in the next case,
  // are wrapped with the command's name.
  d.add_sync("app.bundle_type", [](CallContext&, const Args&) -> Json { throw CommandError("exact text"); });
  EXPECT_EQ(one(v, kLocal, req(4, "app.bundle_type")), R"({"id":4,"ok":false,"error":"exact text"})");

  d.add_sync("app.shell_version", [](CallContext&, const Args&) -> Json { throw std::runtime_error("boom"); });
  EXPECT_EQ(one(v, kLocal, req(5, "app.shell_version")),
            R"({"id":5,"ok":false,"error":"Command app.shell_version failed: boom"})");
}

TEST_F(Dispatch, AnAnswerMayComeLater) {
  View v("main", "main");
  std::optional<Reply> kept;
  // Moving the Reply out keeps the request open after the handler returns. The emptied parameter
  // is destroyed at that point and must not send the no-answer error.
  d.add("app.name", [&](CallContext&, const Json&, Reply r) { kept.emplace(std::move(r)); });
  std::vector<std::string> replies;
  d.dispatch(v, kLocal, req(7, "app.name"), [&](std::string r) { replies.push_back(std::move(r)); });
  EXPECT_TRUE(replies.empty());
  kept->ok("Tessarune");
  // Destroying a Reply that has answered must add nothing, which is why the comparison comes after
  // the reset.
  kept.reset();
  EXPECT_EQ(replies, std::vector<std::string>{R"({"id":7,"ok":true,"value":"Tessarune"})"});

  // Kept and then dropped without answering: the page still hears back.
  replies.clear();
  d.dispatch(v, kLocal, req(8, "app.name"), [&](std::string r) { replies.push_back(std::move(r)); });
  EXPECT_TRUE(replies.empty());
  kept.reset();
  EXPECT_EQ(replies, std::vector<std::string>{R"({"id":8,"ok":false,"error":"Command app.name ended without an answer"})"});
}

TEST_F(Dispatch, HandlerSeesCallerScopeAndResources) {
  View v("meeting-9", "meeting-9");
  std::string label;
  const tessarune::context::Scope* scope = reinterpret_cast<const tessarune::context::Scope*>(1);
  ResourceTable* table = nullptr;
  // Takes the place of the opener handler that the fixture registered; the command's permission
  // still applies, and its scope is handed to the new handler.
  d.add_sync("opener.open_url", [&](CallContext& c, const Args&) -> Json {
    label = std::string(c.label);
    scope = c.scope;
    table = &c.resources;
    return nullptr;
  });
  d.add_sync("shell.open", [&](CallContext& c, const Args&) -> Json {
    scope = c.scope;
    return nullptr;
  });
  one(v, "https://x.tessarune.com/", req(1, "opener.open_url", "{}"));
  EXPECT_EQ(label, "meeting-9");
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->number, 1);
  EXPECT_EQ(table, &v.resources());
  // The call before left `scope` non-null, so null now shows that this handler ran and that
  // shell.open carries no scope.
  one(v, "https://x.tessarune.com/", req(2, "shell.open", "{}"));
  EXPECT_EQ(scope, nullptr);
}

TEST_F(Dispatch, ParseErrorsAreAnsweredBeforeAnyCheck) {
  View v("window-1", "window-1");  // a label that may call nothing
  // The label would fail the permission check, yet the answer is about the missing `args`, so
  // parsing comes first. The id could be read and is echoed; for the garbage below it is null.
  EXPECT_EQ(one(v, kLocal, "{\"id\":3,\"cmd\":\"window.hide\"}"), R"({"id":3,"ok":false,"error":"Invalid request: missing `args`"})");
  auto r = one(v, kLocal, "garbage");
  EXPECT_TRUE(r.starts_with(R"({"id":null,"ok":false,"error":"Invalid request: )")) << r;
}

}  // namespace
