// The facilities that need no desktop: app, image and path, through the dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "bridge/facilities/facilities.hpp"
#include "common.hpp"

using namespace tessarune::bridge;
using tessarune::context::PermissionAuthority;

namespace {

constexpr const char* kLocal = "tessarune://localhost/index.html";
// Holds 2 * 2 * 4 = 16 bytes numbered 0 to 15. As no two are equal, a lost or swapped byte shows
// up in the comparison.
const std::vector<std::uint8_t> kIcon = [] {
  std::vector<std::uint8_t> v(2 * 2 * 4);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::uint8_t(i);
  return v;
}();

// Runs the app, image and path commands as the view main on the local page, which may call them.
// Tests use `value` where a command must succeed and `error` where it must fail; both go through
// `call` and report the whole reply if the outcome is the other one. The single view keeps its
// resources for the length of a test, so an id from one call can be used in the next.
struct Facilities : ::testing::Test {
  test::RecordingLauncher launcher;
  EventHub hub;
  Dispatcher d{std::make_shared<PermissionAuthority>("tessarune.com", "localhost"), Services{&launcher, &hub}};
  View view{"main", "main"};
  Facilities() {
    register_resources(d);
    // The 2 by 2 size must agree with the 16 bytes of kIcon, at four bytes a pixel.
    register_app(d, AppInfo{"Tessarune", "3.1.56", "com.tessarune.desktop", 2, 2, kIcon});
    register_image(d);
    // Knows one directory name. The empty result for other names is what becomes the "Unknown
    // directory" error.
    register_path(d, [](std::string_view name) -> std::optional<std::string> {
      if (name == "appData") return "/home/ana/.local/share/com.tessarune.desktop";
      return std::nullopt;
    });
  }
  // The reply, parsed: {ok, value|error}.
  Json call(std::string_view cmd, const Json& args = Json::object()) {
    Json request{{"id", 1}, {"cmd", cmd}, {"args", args}};
    // Stays empty if nothing answers before dispatch returns, and the parse check below then
    // fails.
    std::string reply;
    d.dispatch(view, kLocal, to_text(request), [&](std::string r) { reply = std::move(r); });
    std::string error;
    auto parsed = parse_json(reply, error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? *parsed : Json();
  }
  Json value(std::string_view cmd, const Json& args = Json::object()) {
    Json r = call(cmd, args);
    EXPECT_TRUE(r["ok"].get<bool>()) << cmd << ": " << r.dump();
    return r["value"];
  }
  std::string error(std::string_view cmd, const Json& args = Json::object()) {
    Json r = call(cmd, args);
    EXPECT_FALSE(r["ok"].get<bool>()) << cmd << ": " << r.dump();
    return r.value("error", "");
  }
};

TEST_F(Facilities, AppAnswersItsSettings) {
  EXPECT_EQ(value("app.name"), "Tessarune");
  EXPECT_EQ(value("app.version"), "3.1.56");
  EXPECT_EQ(value("app.identifier"), "com.tessarune.desktop");
  // Unexpected arguments are refused, not ignored, even by a command that takes none.
  EXPECT_EQ(error("app.name", {{"x", 1}}), "Invalid args for command app.name: `x` is not an argument of this command");
}

TEST_F(Facilities, DefaultIconIsACopyThePageOwns) {
  // Each request for the icon puts a new image in the view's table, so the page can close its copy
  // without touching the application's icon or another copy.
  Json rid = value("app.default_window_icon");
  ASSERT_TRUE(rid.is_number_unsigned());
  EXPECT_EQ(value("image.size", {{"rid", rid}}), (Json{{"width", 2}, {"height", 2}}));
  EXPECT_EQ(value("image.rgba", {{"rid", rid}}), bytes_value(kIcon));
  // Freeing one copy leaves a later one alone.
  Json second = value("app.default_window_icon");
  EXPECT_NE(rid, second);
  value("resources.close", {{"rid", rid}});
  // Image commands give this message for an id that is gone, whereas resources.close answers "not
  // found".
  EXPECT_EQ(error("image.size", {{"rid", rid}}), "Resource " + rid.dump() + " is not an image");
  EXPECT_EQ(value("image.size", {{"rid", second}}), (Json{{"width", 2}, {"height", 2}}));
}

TEST_F(Facilities, ImageNewKeepsThePixels) {
  // Two pixels in one row: 2 * 1 * 4 = 8 bytes. The second pixel's alpha of 128 checks that partly
  // transparent pixels come back unchanged.
  std::vector<std::uint8_t> px{255, 0, 0, 255, 0, 255, 0, 128};
  Json rid = value("image.new", {{"rgba", bytes_value(px)}, {"width", 2}, {"height", 1}});
  EXPECT_EQ(value("image.rgba", {{"rid", rid}}), bytes_value(px));
  EXPECT_EQ(value("image.size", {{"rid", rid}}), (Json{{"width", 2}, {"height", 1}}));
}

TEST_F(Facilities, ImageNewRefusesPixelsThatDoNotFit) {
  // Four bytes are exactly one pixel. A 2 by 1 image needs 8, so the length check refuses it; the
  // 1 by 5000 image does not fit either, but its height is reported, so ranges are checked before
  // the length.
  const std::vector<std::uint8_t> four(4);
  struct Case {
    Json args;
    std::string error;
  } cases[] = {
      {{{"rgba", bytes_value(four)}, {"width", 2}, {"height", 1}},
       "Invalid args for command image.new: `rgba` must hold width * height * 4 bytes"},
      {{{"rgba", bytes_value(four)}, {"width", 0}, {"height", 1}},
       "Invalid args for command image.new: `width` is out of range"},
      {{{"rgba", bytes_value(four)}, {"width", 1}, {"height", 5000}},
       "Invalid args for command image.new: `height` is out of range"},
      {{{"rgba", "AAAA"}, {"width", 1}, {"height", 1}},
       "Invalid args for command image.new: `rgba` must be bytes ({\"$b64\": base64})"},
  };
  for (const auto& c : cases) EXPECT_EQ(error("image.new", c.args), c.error) << c.args.dump();
  // A refused image must leave nothing behind in the table.
  EXPECT_EQ(view.resources().size(), 0u);
}

TEST_F(Facilities, PathArithmetic) {
  // The paths are worked out as text, with no such files needed. Joining /a, b/../c and d/ drops b
  // against the "..", and the closing slash, giving /a/c/d. An absolute part starts afresh, so a,
  // /abs and b give /abs/b. In ../x/.. the x cancels out but the leading ".." has nothing to
  // cancel and stays. An extension is the part after the last dot, without it: gz for
  // archive.tar.gz.
  struct Case {
    const char* cmd;
    Json args;
    Json expected;
  } cases[] = {
      {"path.join", {{"paths", {"/a", "b/../c", "d/"}}}, "/a/c/d"},
      {"path.join", {{"paths", {"a", "/abs", "b"}}}, "/abs/b"},
      {"path.join", {{"paths", Json::array()}}, "."},
      {"path.normalize", {{"path", "/a/./b//c/../d/"}}, "/a/b/d"},
      {"path.normalize", {{"path", "../x/.."}}, ".."},
      {"path.basename", {{"path", "/x/report.pdf"}}, "report.pdf"},
      {"path.basename", {{"path", "/x/report.pdf"}, {"ext", ".pdf"}}, "report"},
      {"path.basename", {{"path", "/x/dir/"}}, "dir"},
      {"path.dirname", {{"path", "/x/dir/file"}}, "/x/dir"},
      {"path.dirname", {{"path", "/x"}}, "/"},
      {"path.extname", {{"path", "/x/archive.tar.gz"}}, "gz"},
      {"path.is_absolute", {{"path", "/x"}}, true},
      {"path.is_absolute", {{"path", "x/y"}}, false},
      {"path.resolve", {{"paths", {"/base", "../other", "f"}}}, "/other/f"},
      {"path.resolve_directory", {{"directory", "appData"}}, "/home/ana/.local/share/com.tessarune.desktop"},
      {"path.resolve_directory", {{"directory", "appData"}, {"path", "logs/x.log"}},
       "/home/ana/.local/share/com.tessarune.desktop/logs/x.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(value(c.cmd, c.args), c.expected) << c.cmd << " " << c.args.dump();
}

TEST_F(Facilities, PathErrors) {
  // Where there is no answer the commands fail rather than return an empty string. The last case
  // keeps a page from leaving the named directory by passing an absolute path, which a plain join
  // would let replace the base.
  struct Case {
    const char* cmd;
    Json args;
    std::string error;
  } cases[] = {
      {"path.basename", {{"path", "/"}}, "Path / has no base name"},
      {"path.dirname", {{"path", "/"}}, "Path / has no parent"},
      {"path.dirname", {{"path", "file"}}, "Path file has no parent"},
      {"path.extname", {{"path", "/x/README"}}, "Path /x/README has no extension"},
      {"path.join", {{"paths", {"a", 1}}}, "Invalid args for command path.join: `paths` must be a list of strings"},
      {"path.resolve_directory", {{"directory", "nowhere"}}, "Unknown directory nowhere"},
      {"path.resolve_directory", {{"directory", "appData"}, {"path", "/etc/passwd"}},
       "Invalid args for command path.resolve_directory: `path` must be relative"},
  };
  for (const auto& c : cases) EXPECT_EQ(error(c.cmd, c.args), c.error) << c.cmd << " " << c.args.dump();
}

}  // namespace
