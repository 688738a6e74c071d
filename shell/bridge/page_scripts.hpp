// The bridge's page-side scripts, compiled in, and the names that tie them to the shell.
#pragma once

#include <string_view>

namespace tessarune::bridge {

// Script message handler (with reply) that relay.js posts to, registered in kScriptWorld only.
inline constexpr std::string_view kMessageHandler = "tessarune";
// The isolated script world of relay.js.
inline constexpr std::string_view kScriptWorld = "tessarune-bridge";
// Function that relay.js defines in kScriptWorld; call it with one event message (text).
inline constexpr std::string_view kDeliverFunction = "__tessaruneDeliver";
// Global that client.js defines in the page's world; the web client looks for it.
inline constexpr std::string_view kClientGlobal = "__TESSARUNE__";

// Inject both at document start into the top frame only: client in the page's world,
// relay in kScriptWorld.
std::string_view client_script();
std::string_view relay_script();

}  // namespace tessarune::bridge
