// What one page may hold through the bridge (resources, listeners), and what a navigation ends.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "bridge/facilities/facilities.hpp"
#include "bridge/wire.hpp"

using namespace tessarune::bridge;
using tessarune::context::PermissionAuthority;

namespace {

// The address given to every dispatch below. Its host matches the "localhost" handed to the
// PermissionAuthority in the Pages fixture.
constexpr const char* kLocal = "tessarune://localhost/index.html";
constexpr std::size_t kMiB = std::size_t{1} << 20;

// Claims a size without holding it.
struct Blob : Resource {
  explicit Blob(std::size_t size = 0) : size(size) {}
  std::string_view kind() const override { return "blob"; }
  std::size_t bytes() const override { return size; }
  std::size_t size;
};

// Runs the call and returns the text of the CommandError it throws. A call that succeeds gives "no
// error", so a missing refusal shows up as a plain text mismatch. An exception of another type
// passes through and fails the test.
std::string error_of(auto&& call) {
  try {
    call();
  } catch (const CommandError& e) {
    return e.what();
  }
  return "no error";
}

// The tail that follows "Resource N" for an id that was evicted. An id the table does not know
// gets other wording, so comparing the full text tells the two cases apart.
const std::string kDropped =
    " was dropped to make room for newer ones: a page keeps at most 256 resources and 64 MiB, and the least recently "
    "used go first";

TEST(PageResources, PastTheCountTheLeastRecentlyUsedGoes) {
  ResourceTable t;
  std::vector<ResourceId> ids;
  // Ids are handed out from 1 upwards, so ids[1] is resource 2. The literal "Resource 2" in the
  // messages below depends on that.
  for (std::size_t i = 0; i < kMaxResources; ++i) ids.push_back(t.add(std::make_shared<Blob>()));
  ASSERT_EQ(t.size(), kMaxResources);
  // The first is used again, so the second is now the one least recently used.
  ASSERT_NE(t.get(ids[0]), nullptr);
  // The table is full, so this add has to evict one entry. The get of ids[0] just above counted as
  // a use and moved it behind ids[1], which is therefore the one to go.
  const ResourceId newest = t.add(std::make_shared<Blob>());
  EXPECT_EQ(t.size(), kMaxResources);
  EXPECT_NE(t.get(ids[0]), nullptr);
  EXPECT_EQ(t.get(ids[1]), nullptr);
  EXPECT_NE(t.get(newest), nullptr);
  EXPECT_NE(t.get(ids[2]), nullptr);

  // A call naming the dropped one learns why; a never-known id is simply unknown.
  EXPECT_EQ(error_of([&] { t.use<Blob>(ids[1], "a blob"); }), "Resource 2" + kDropped);
  EXPECT_EQ(error_of([&] { t.close(ids[1]); }), "Resource 2" + kDropped);
  // For an unknown id the wording depends on the operation: use names the expected kind, while
  // close says the id was not found.
  EXPECT_EQ(error_of([&] { t.use<Blob>(9999, "a blob"); }), "Resource 9999 is not a blob");
  EXPECT_EQ(error_of([&] { t.close(9999); }), "Resource 9999 not found");
}

TEST(PageResources, PastTheBytesTheLeastRecentlyUsedGoUntilTheNewOneFits) {
  ResourceTable t;
  const ResourceId a = t.add(std::make_shared<Blob>(30 * kMiB));
  const ResourceId b = t.add(std::make_shared<Blob>(30 * kMiB));
  const ResourceId small = t.add(std::make_shared<Blob>(kMiB));
  EXPECT_EQ(t.bytes(), 61 * kMiB);
  ASSERT_NE(t.get(a), nullptr);  // b is now the least recently used
  // The table holds 61 MiB, so adding 20 would make 81, over the 64 MiB limit. Dropping b alone
  // brings it to 31 + 20 = 51 MiB, so eviction must stop there and leave a and the small one in
  // place.
  const ResourceId c = t.add(std::make_shared<Blob>(20 * kMiB));
  EXPECT_EQ(t.get(b), nullptr);
  EXPECT_NE(t.get(a), nullptr);
  EXPECT_NE(t.get(small), nullptr);
  EXPECT_EQ(t.bytes(), 51 * kMiB);

  // One that fills the whole share pushes out everything else; one larger than it is refused.
  const ResourceId whole = t.add(std::make_shared<Blob>(kMaxResourceBytes));
  EXPECT_EQ(t.size(), 1u);
  EXPECT_NE(t.get(whole), nullptr);
  // One byte over the limit, 64 * 1048576 + 1 = 67108865, could not fit even in an empty table.
  // The refusal must come before anything is evicted, which is why the size is still 1 afterwards.
  EXPECT_EQ(error_of([&] { t.add(std::make_shared<Blob>(kMaxResourceBytes + 1)); }),
            "A resource of 67108865 bytes is too large: a page keeps at most 256 resources and 64 MiB");
  EXPECT_EQ(t.size(), 1u);
  for (ResourceId gone : {a, c, small}) EXPECT_EQ(error_of([&] { t.use<Blob>(gone, "a blob"); }),
                                                  "Resource " + std::to_string(gone) + kDropped);

  // Closing gives the bytes back.
  t.close(whole);
  EXPECT_EQ(t.bytes(), 0u);
  EXPECT_EQ(t.size(), 0u);
}

TEST(PageResources, ANewPageStartsWithNothingAndNewIds) {
  View v("main", "main");
  ResourceTable& t = v.resources();
  ResourceId last = 0;
  // This makes 257 adds of 1 MiB, so the byte limit is reached long before the count limit. From
  // the 65th add on, one old entry goes for each new one, and id 1 is the first to be dropped.
  for (std::size_t i = 0; i <= kMaxResources; ++i) last = t.add(std::make_shared<Blob>(kMiB));
  v.page_changed();
  EXPECT_EQ(t.size(), 0u);
  EXPECT_EQ(t.bytes(), 0u);
  // The old page's ids, dropped or not, mean nothing to the new one; its own ids are new.
  EXPECT_EQ(error_of([&] { t.use<Blob>(1, "a blob"); }), "Resource 1 is not a blob");
  // This resource was still held when the page changed. It now gets the unknown-id wording, as
  // does id 1, so the record of dropped ids is cleared along with the entries.
  EXPECT_EQ(error_of([&] { t.use<Blob>(last, "a blob"); }), "Resource " + std::to_string(last) + " is not a blob");
  // The numbering continues across pages. If it restarted at 1, an id left over from the old page
  // could name a resource of the new one.
  EXPECT_EQ(t.add(std::make_shared<Blob>()), last + 1);
}

// Drives the real commands through a Dispatcher on behalf of one view. The hub is declared before
// the dispatcher because Services keeps a pointer to it: members are built in declaration order
// and destroyed in reverse, so the hub outlives its user.
struct Pages : ::testing::Test {
  EventHub hub;
  Dispatcher d{std::make_shared<PermissionAuthority>("tessarune.com", "localhost"), Services{nullptr, &hub}};
  View view{"main", "main"};
  std::vector<std::string> replies;
  Pages() {
    register_resources(d);
    register_events(d);
    register_image(d);
  }
  // Sends one request and returns the whole reply object, from which callers pick "ok", "value" or
  // "error". It works only for commands that answer before dispatch returns, since it expects
  // exactly one reply at that point.
  Json call(std::string_view cmd, const Json& args = Json::object()) {
    Json request{{"id", 1}, {"cmd", cmd}, {"args", args}};
    replies.clear();
    d.dispatch(view, kLocal, to_text(request), [&](std::string r) { replies.push_back(std::move(r)); });
    EXPECT_EQ(replies.size(), 1u);
    // With no reply, the expectation above has already failed. A null Json then avoids indexing an
    // empty vector.
    return replies.empty() ? Json() : Json::parse(replies[0]);
  }
};

TEST_F(Pages, ImagesPastTheShareAnswerWhyTheyWereDropped) {
  // One RGBA pixel is four bytes, which matches the width and height of 1. Images this small reach
  // the count limit while staying far below the byte limit.
  const Json pixel{{"rgba", bytes_value(std::vector<std::uint8_t>{1, 2, 3, 4})}, {"width", 1}, {"height", 1}};
  std::vector<Json> rids;
  // The loop runs 257 times, one more than the limit, so the first image is the one evicted.
  for (std::size_t i = 0; i <= kMaxResources; ++i) rids.push_back(call("image.new", pixel)["value"]);
  const Json first = call("image.size", {{"rid", rids[0]}});
  EXPECT_EQ(first, (Json{{"id", 1}, {"ok", false}, {"error", "Resource " + rids[0].dump() + kDropped}}));
  EXPECT_EQ(call("image.size", {{"rid", rids.back()}})["value"], (Json{{"width", 1}, {"height", 1}}));
  EXPECT_EQ(call("resources.close", {{"rid", rids[0]}})["error"], "Resource " + rids[0].dump() + kDropped);
}

TEST_F(Pages, ListenersPastTheShareAreRefused) {
  const std::string refused =
      "A page keeps at most 256 listeners and 64 KiB of event names and targets; stop one first";
  std::vector<Json> ids;
  for (std::size_t i = 0; i < kMaxListeners; ++i) {
    // The names e0 to e255 add up to 20 + 270 + 624 = 914 bytes, far below 64 KiB, so the count is
    // the limit that the next listen runs into.
    Json r = call("event.listen", {{"event", "e" + std::to_string(i)}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    ids.push_back(r["value"]);
  }
  EXPECT_EQ(call("event.listen", {{"event", "one-more"}})["error"], refused);
  // Stopping one makes room again.
  EXPECT_TRUE(call("event.unlisten", {{"event", "e0"}, {"id", ids[0]}})["ok"].get<bool>());
  EXPECT_TRUE(call("event.listen", {{"event", "one-more"}})["ok"].get<bool>());
  // The freed slot has been taken by "one-more", so the page is at its limit again.
  EXPECT_EQ(call("event.listen", {{"event", "again"}})["error"], refused);

  // A new page starts with no listeners.
  view.page_changed();
  EXPECT_TRUE(call("event.listen", {{"event", "e0"}})["ok"].get<bool>());
}

TEST_F(Pages, ListenerTargetsCountTowardsTheBytes) {
  // Three listens cost 3 * (20480 + 14) = 61482 bytes, counting the 14 letters of the event name.
  // A fourth would pass 65536 and is refused, while the 9-letter target at the end still fits.
  const std::string target(20 * 1024, 'm');
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(call("event.listen", {{"event", "window-created"}, {"target", target}})["ok"].get<bool>());
  Json r = call("event.listen", {{"event", "window-created"}, {"target", target}});
  EXPECT_FALSE(r["ok"].get<bool>()) << r.dump();
  // Short ones still fit.
  EXPECT_TRUE(call("event.listen", {{"event", "window-created"}, {"target", "meeting-R"}})["ok"].get<bool>());
}

TEST_F(Pages, AnAnswerAfterANavigationOrCloseIsDiscarded) {
  // Holds the Reply after the handler has returned, so the test decides when, and whether, it is
  // answered.
  std::optional<Reply> kept;
  ResourceTable* table_then = nullptr;
  d.add("app.name", [&](CallContext&, const Json&, Reply r) {
    // The table has to be read before the Reply is moved into kept on the next line.
    table_then = r.page_resources();
    kept.emplace(std::move(r));
  });
  auto ask = [&](View& v) {
    d.dispatch(v, kLocal, R"({"id":4,"cmd":"app.name","args":{}})",
               [&](std::string r) { replies.push_back(std::move(r)); });
  };

  ask(view);
  EXPECT_EQ(table_then, &view.resources());
  view.page_changed();
  EXPECT_EQ(kept->page_resources(), nullptr);
  // The page that asked is gone, so this answer must have no effect. The check that replies is
  // empty comes after the reset, so it also covers what the Reply does when it is destroyed.
  kept->ok("Tessarune");
  kept.reset();
  // The streamed replies[0] is evaluated only when the expectation fails, which is when the vector
  // has an element.
  EXPECT_TRUE(replies.empty()) << replies[0];

  // Dropped unanswered after the navigation: no "ended without an answer" reaches the new page.
  ask(view);
  view.page_changed();
  kept.reset();
  EXPECT_TRUE(replies.empty()) << replies[0];

  // The view itself went away.
  auto meeting = std::make_unique<View>("meeting-R", "meeting-R");
  ask(*meeting);
  meeting.reset();
  // The Reply outlives its View here, so it must report null and not a pointer into the destroyed
  // view's table.
  EXPECT_EQ(kept->page_resources(), nullptr);
  kept->fail("late");
  EXPECT_TRUE(replies.empty()) << replies[0];

  // The same page still hears its answer, however late.
  ask(view);
  ASSERT_NE(kept->page_resources(), nullptr);
  kept->ok("Tessarune");
  // replies has not been cleared since the test began, so comparing the whole vector also shows
  // that none of the earlier answers got through.
  EXPECT_EQ(replies, std::vector<std::string>{R"({"id":4,"ok":true,"value":"Tessarune"})"});
}

}  // namespace
