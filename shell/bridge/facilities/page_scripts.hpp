// Page scripts of the facilities, compiled in. The shell adds them to every page of every
// window, at document start in the top frame's own world, after the bridge's client.
#pragma once

#include <string_view>

namespace tessarune::bridge {

std::string_view shell_link_script();   // `shell`: target "_blank" links -> shell.open
std::string_view opener_link_script();  // `opener`: "_blank", Control- or Shift-clicks -> opener.open_url
std::string_view notification_script(); // `notification`: replaces window.Notification

}  // namespace tessarune::bridge
