/*
 * Checks the messages exchanged between page and shell, mostly against example sets returned by
 * examples(). Request texts go through parse_request, while replies and events are written and
 * compared as exact text, so key order and escaping are part of what is fixed. Byte values are
 * checked in both directions. Strict JSON parsing and event names have their cases inline. The
 * last test compares the scripts compiled into the program with their source files.
 */
#include <gtest/gtest.h>

#include "bridge/page_scripts.hpp"
#include "bridge/wire.hpp"
#include "common.hpp"

using namespace tessarune::bridge;
using test::examples;

TEST(Wire, ParsesTheExampleRequests) {
  for (const auto& ex : examples()["requests"]) {
    SCOPED_TRACE(ex["name"].get<std::string>());
    auto parsed = parse_request(ex["text"].get<std::string>());
    ASSERT_TRUE(parsed.request) << parsed.error.message;
    EXPECT_EQ(parsed.request->id, ex["id"].get<std::uint64_t>());
    EXPECT_EQ(parsed.request->cmd, ex["command"].get<std::string>());
    EXPECT_EQ(parsed.request->args, ex["args"]);
  }
}

TEST(Wire, RefusesTheExampleInvalidRequests) {
  for (const auto& ex : examples()["invalid_requests"]) {
    SCOPED_TRACE(ex["name"].get<std::string>());
    auto parsed = parse_request(ex["text"].get<std::string>());
    ASSERT_FALSE(parsed.request);
    // A null id in the example means the error must carry no id. Otherwise the refused request's
    // id has to be kept, so that the error can still be matched to the call that caused it.
    if (ex["id"].is_null()) {
      EXPECT_FALSE(parsed.error.id);
    } else {
      EXPECT_EQ(parsed.error.id, ex["id"].get<std::uint64_t>());
    }
    // Examples with "error" fix the whole message. The others give only its beginning and leave
    // the rest of the text free.
    if (ex.contains("error")) {
      EXPECT_EQ(parsed.error.message, ex["error"].get<std::string>());
    } else {
      EXPECT_TRUE(parsed.error.message.starts_with(ex["error_prefix"].get<std::string>())) << parsed.error.message;
    }
  }
}

TEST(Wire, WritesTheExampleReplies) {
  for (const auto& ex : examples()["replies"]) {
    SCOPED_TRACE(ex["name"].get<std::string>());
    std::optional<std::uint64_t> id;
    // An example with a null id leaves the optional empty, which covers replies to requests whose
    // id is unknown.
    if (!ex["id"].is_null()) id = ex["id"].get<std::uint64_t>();
    auto text = ex["ok"].get<bool>() ? reply_ok(id, ex["value"]) : reply_error(id, ex["error"].get<std::string>());
    EXPECT_EQ(text, ex["text"].get<std::string>());
    // For a value that carries bytes, the example also lists them as numbers, so the encoded form
    // is checked by decoding it as well as by its text.
    if (ex.contains("bytes")) {
      EXPECT_EQ(bytes_from(ex["value"]), ex["bytes"].get<std::vector<std::uint8_t>>());
    }
  }
}

TEST(Wire, WritesTheExampleEvents) {
  for (const auto& ex : examples()["events"]) {
    SCOPED_TRACE(ex["name"].get<std::string>());
    std::optional<std::string> target;
    // A null target becomes an empty optional, which is different from a target that is an empty
    // string.
    if (!ex["target"].is_null()) target = ex["target"].get<std::string>();
    EXPECT_EQ(event_message(ex["event"].get<std::string>(), target, ex["payload"]), ex["text"].get<std::string>());
  }
}

TEST(Wire, BytesRoundTripAndRefuseNonCanonicalBase64) {
  for (const auto& ex : examples()["bytes"]) {
    auto bytes = ex["bytes"].get<std::vector<std::uint8_t>>();
    EXPECT_EQ(base64_encode(bytes), ex["b64"].get<std::string>());
    EXPECT_EQ(base64_decode(ex["b64"].get<std::string>()), bytes);
    EXPECT_EQ(bytes_from(bytes_value(bytes)), bytes);
  }
  for (const auto& bad : examples()["invalid_b64"])
    EXPECT_FALSE(base64_decode(bad.get<std::string>())) << bad.get<std::string>();
  // Exactly one key, and it must be a string.
  std::string e;
  // The three texts are valid JSON, so dereferencing the parse result is fine and the refusal
  // comes from bytes_from. They are an extra key beside "$b64", a number in place of the string,
  // and a bare string with no object around it.
  EXPECT_FALSE(bytes_from(*parse_json(R"({"$b64":"Zg==","x":1})", e)));
  EXPECT_FALSE(bytes_from(*parse_json(R"({"$b64":5})", e)));
  EXPECT_FALSE(bytes_from(*parse_json(R"("Zg==")", e)));
}

TEST(Wire, StrictJson) {
  // Each row is a text and whether it must parse. Several of the refused ones are accepted by
  // lenient parsers: a repeated key, a comment, a trailing comma, a number too large for a double,
  // and empty input.
  struct {
    const char* text;
    bool ok;
  } cases[] = {{R"({"a":[1,{"b":null}]})", true},
               {R"({"a":1,"a":1})", false},
               {R"({"a":{"b":1},"c":{"b":2}})", true},  // same key in sibling objects is fine
               {R"([{"a":1},{"a":2}])", true},
               {R"({"a":1} // x)", false},
               {R"({"a":1,})", false},
               {"{\"a\":\"\xff\"}", false},  // not UTF-8
               {"{\"a\":\"\\ud800\"}", false},  // lone surrogate
               {"1e400", false},
               {"", false}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(parse_json(c.text, error).has_value(), c.ok) << c.text << " " << error;
  }
  // Exactly kMaxDepth nested arrays must parse, and one more level around the same text must not,
  // which pins the limit from both sides.
  std::string deep(kMaxDepth, '['), error;
  deep += std::string(kMaxDepth, ']');
  EXPECT_TRUE(parse_json(deep, error)) << error;
  EXPECT_FALSE(parse_json("[" + deep + "]", error));
  // A long run of opening brackets has to end in an ordinary error. A parser that recursed without
  // a limit could exhaust the stack here.
  EXPECT_FALSE(parse_json(std::string(100000, '['), error));
}

TEST(Wire, EventNames) {
  for (auto ok : {"window-created", "app:ping", "a/b_c"}) EXPECT_TRUE(valid_event_name(ok)) << ok;
  for (auto bad : {"", "a b", "a\"b", "é"}) EXPECT_FALSE(valid_event_name(bad)) << bad;
  // The letter is allowed in a name, so this one is refused for its length alone.
  EXPECT_FALSE(valid_event_name(std::string(129, 'a')));
}

TEST(PageScripts, CompiledInAsWritten) {
  // Reads a script from the source folder that the build passes in as BRIDGE_JS_DIR. A file that
  // cannot be opened gives an empty string, which then fails the comparison with the compiled-in
  // text.
  auto read = [](const char* name) {
    std::ifstream in(std::string(BRIDGE_JS_DIR) + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_EQ(client_script(), read("client.js"));
  EXPECT_EQ(relay_script(), read("relay.js"));
  // The names the scripts and the shell must agree on.
  EXPECT_NE(client_script().find(std::string("'") + std::string(kClientGlobal) + "'"), std::string_view::npos);
  // The search includes the single quotes, so the name must occur as a complete string literal and
  // not merely as part of a longer identifier.
  EXPECT_NE(relay_script().find(std::string("'") + std::string(kMessageHandler) + "'"), std::string_view::npos);
  EXPECT_NE(relay_script().find(std::string("'") + std::string(kDeliverFunction) + "'"), std::string_view::npos);
}
