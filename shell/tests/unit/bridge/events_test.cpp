/*
 * Checks which views an EventHub reaches and what text they receive, first by calling the hub
 * directly and then through the event commands of a Dispatcher. A view hears an event once it has
 * an event sink and has been passed to listen; each Inbox here is such a sink, collecting the
 * messages in order. Listening ends with unlisten, with a page change or with the view's
 * destruction.
 */
#include <gtest/gtest.h>

#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "bridge/facilities/facilities.hpp"
#include "common.hpp"

using namespace tessarune::bridge;

namespace {

constexpr const char* kLocal = "tessarune://localhost/index.html";

struct Inbox {
  std::vector<std::string> got;
  // The returned function holds a pointer to this Inbox, so the Inbox must stay in place for as
  // long as events can reach the view.
  View::EventSink sink() {
    return [this](const std::string& m) { got.push_back(m); };
  }
};

TEST(Events, ReachListenersByNameAndTarget) {
  EventHub hub;
  View main("main", "main"), meeting("meeting-R", "meeting-R"), idle("main2", "main2");
  Inbox a, b, c;
  main.set_event_sink(a.sink());
  meeting.set_event_sink(b.sink());
  idle.set_event_sink(c.sink());

  // A listener with a target hears events aimed at that label, even though it is another window's.
  // Without a target, as in the next line, a view hears events aimed at itself, plus those sent to
  // everyone.
  hub.listen(main, "window-created", "meeting-R");  // main waits for the meeting window
  hub.listen(meeting, "window-created", std::nullopt);
  hub.listen(idle, "other", std::nullopt);

  // The result counts the views reached: main through its filter and meeting through its own
  // label.
  EXPECT_EQ(hub.emit_to("meeting-R", "window-created", nullptr), 2u);
  const std::string created = R"({"event":"window-created","target":"meeting-R","payload":null})";
  EXPECT_EQ(a.got, std::vector<std::string>{created});
  EXPECT_EQ(b.got, std::vector<std::string>{created});
  EXPECT_TRUE(c.got.empty());

  // Aimed at another window: not main's filter, not the meeting window.
  EXPECT_EQ(hub.emit_to("meeting-S", "window-created", nullptr), 0u);
  // Without a target: every listener of the name.
  EXPECT_EQ(hub.emit("window-created", Json{{"n", 1}}), 2u);
  EXPECT_EQ(a.got.back(), R"({"event":"window-created","target":null,"payload":{"n":1}})");
}

TEST(Events, OneMessagePerViewAndUnlistenStops) {
  EventHub hub;
  View v("main", "main");
  Inbox in;
  v.set_event_sink(in.sink());
  // Both registrations are live but an emit sends the view one message. Dropping the first leaves
  // the second working, so the count goes from 1 to 2 and stops there once both are gone.
  auto first = hub.listen(v, "x", std::nullopt);
  auto second = hub.listen(v, "x", std::nullopt);
  EXPECT_NE(first, second);
  hub.emit("x", nullptr);
  EXPECT_EQ(in.got.size(), 1u);
  EXPECT_TRUE(hub.unlisten(v, first));
  EXPECT_FALSE(hub.unlisten(v, first));
  hub.emit("x", nullptr);
  EXPECT_EQ(in.got.size(), 2u);
  hub.unlisten(v, second);
  hub.emit("x", nullptr);
  EXPECT_EQ(in.got.size(), 2u);
}

TEST(Events, ANewPageOrAGoneViewHearsNothing) {
  EventHub hub;
  Inbox in;
  // Held by pointer so that the test can destroy the view while the hub lives on; the hub must not
  // keep a dangling listener.
  auto v = std::make_unique<View>("main", "main");
  v->set_event_sink(in.sink());
  hub.listen(*v, "x", std::nullopt);
  v->page_changed();
  EXPECT_EQ(hub.emit("x", nullptr), 0u);
  hub.listen(*v, "x", std::nullopt);
  v.reset();  // destroyed while listening
  EXPECT_EQ(hub.emit("x", nullptr), 0u);
  EXPECT_TRUE(in.got.empty());
}

TEST(Events, ThroughTheEventCommands) {
  EventHub hub;
  Dispatcher d(std::make_shared<tessarune::context::PermissionAuthority>("tessarune.com", "localhost"),
               Services{nullptr, &hub});
  register_events(d);
  View main("main", "main"), meeting("meeting-R", "meeting-R");
  Inbox in;
  main.set_event_sink(in.sink());
  std::vector<std::string> replies;
  auto call = [&](View& v, std::string msg) { d.dispatch(v, kLocal, msg, [&](std::string r) { replies.push_back(r); }); };

  call(main, R"({"id":1,"cmd":"event.listen","args":{"event":"window-created","target":"meeting-R"}})");
  ASSERT_EQ(replies.size(), 1u);
  auto reply = Json::parse(replies[0]);
  ASSERT_TRUE(reply["ok"].get<bool>());
  auto id = reply["value"].get<std::uint64_t>();

  // The payload reaches the listener in its wire form, with the $b64 wrapper intact.
  call(meeting, R"({"id":2,"cmd":"event.emit_to","args":{"target":"meeting-R","event":"window-created","payload":{"$b64":"aGk="}}})");
  EXPECT_EQ(replies.back(), R"({"id":2,"ok":true,"value":null})");
  EXPECT_EQ(in.got, std::vector<std::string>{R"({"event":"window-created","target":"meeting-R","payload":{"$b64":"aGk="}})"});

  call(main, R"({"id":3,"cmd":"event.unlisten","args":{"event":"window-created","id":)" + std::to_string(id) + "}}");
  EXPECT_EQ(replies.back(), R"({"id":3,"ok":true,"value":null})");
  // The count stays at the 1 message from before the unlisten.
  call(meeting, R"({"id":4,"cmd":"event.emit","args":{"event":"window-created"}})");
  EXPECT_EQ(in.got.size(), 1u);

  call(main, R"({"id":5,"cmd":"event.listen","args":{"event":"bad name"}})");
  EXPECT_EQ(replies.back(),
            R"({"id":5,"ok":false,"error":"Invalid args for command event.listen: `event` must be 1 to 128 letters, digits, '-', '/', ':' or '_'"})");
}

}  // namespace
