/*
 * Runs content_type_for over a table of paths and leading bytes and compares the type it picks.
 * Together the rows describe an order of precedence: a known text extension decides alone, a known
 * binary extension gives way to recognised leading bytes, a path without an extension is judged by
 * its bytes, and an unknown extension gives an octet stream.
 */
#include <gtest/gtest.h>

#include "context/app_context.hpp"

using tessarune::context::content_type_for;

namespace {

// Turns the text of a row into the byte vector that content_type_for is given, keeping any NUL
// bytes inside it.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(ContentType, FromExtensionAndLeadingBytes) {
  using namespace std::string_view_literals;
  // Heads that contain NUL bytes need the sv suffix. A plain literal would be cut at its first
  // NUL, so the icon row, which begins with one, would silently test an empty head. Rows with an
  // empty head and a known extension show that the extension is enough by itself. "index.HTML"
  // shows that case is ignored, and ".js.map" that the last extension is the one that counts.
  const struct {
    const char* path;
    std::string_view head;
    const char* type;
  } cases[] = {
      {"/index.html", "<!doctype html>", "text/html"},
      {"/privacy/index.HTML", "<html>", "text/html"},
      {"/assets/index-3f9a1c2e.js", "import{a}from'./b.js'", "text/javascript"},
      {"/assets/worker.mjs", "", "text/javascript"},
      {"/assets/index-8c2d5e10.css", "body{}", "text/css"},
      {"/manifest.json", "{}", "application/json"},
      {"/assets/index-3f9a1c2e.js.map", "{\"version\":3}", "application/json"},
      {"/site.webmanifest", "{}", "application/manifest+json"},
      {"/robots.txt", "User-agent: *", "text/plain"},
      {"/sitemap.xml", "<?xml version=\"1.0\"?>", "application/xml"},
      {"/images/logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "image/svg+xml"},
      {"/images/a.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv, "image/png"},
      {"/images/a.jpg", "\xFF\xD8\xFF\xE0"sv, "image/jpeg"},
      {"/images/a.jpeg", "", "image/jpeg"},
      {"/images/a.gif", "GIF89a", "image/gif"},
      {"/images/a.webp", "RIFF\x10\0\0\0WEBPVP8 "sv, "image/webp"},
      {"/favicon.ico", "\0\0\1\0\1\0"sv, "image/x-icon"},
      {"/sounds/ping.mp3", "ID3\x03\0"sv, "audio/mpeg"},
      {"/sounds/ring.wav", "RIFF\x10\0\0\0WAVEfmt "sv, "audio/wav"},
      {"/a.wasm", "\0asm\1\0\0\0"sv, "application/wasm"},
      {"/fonts/a.woff2", "wOF2", "font/woff2"},
      // Leading bytes win over a misleading binary extension...
      {"/images/really-a-png.jpg", "\x89PNG\r\n\x1a\n"sv, "image/png"},
      // ...but never over a text extension (ASCII magic numbers occur in text).
      {"/notes.txt", "ID3 tags explained", "text/plain"},
      {"/assets/riff.js", "RIFF\x10\0\0\0WEBP"sv, "text/javascript"},
      // No extension: recognised from the leading bytes.
      {"/.well-known/apple-app-site-association", "{\"applinks\":{}}", "application/json"},
      {"/.well-known/page", "\xEF\xBB\xBF  <!DOCTYPE HTML>", "text/html"},
      {"/sounds/beep", "\xFF\xFB\x90\x64"sv, "audio/mpeg"},
      {"/LICENSE", "MIT License", "text/plain"},
      {"/blob", "\x01\x02\x03"sv, "application/octet-stream"},
      {"/empty", "", "application/octet-stream"},
      // Unknown extensions are octet streams, whatever the bytes.
      {"/data.bin", "hello", "application/octet-stream"},
      {"/archive.zip", "PK\3\4"sv, "application/octet-stream"},
      {"/dir.v2/file", "\x01"sv, "application/octet-stream"},
  };
  for (const auto& c : cases) {
    // Names the row by its path, as the failure message would otherwise show only the two types.
    SCOPED_TRACE(c.path);
    auto head = bytes(c.head);
    EXPECT_EQ(content_type_for(c.path, head), c.type);
  }
}

}  // namespace
