// Facilities that need nothing of the desktop beyond the services handed to the dispatcher.
#pragma once

#include <string_view>

namespace tessarune::bridge {

class Dispatcher;

void register_resources(Dispatcher& d);  // resources.close
void register_events(Dispatcher& d);     // event.listen, unlisten, emit, emit_to (needs services.events)
void register_opener(Dispatcher& d);     // opener.open_url (needs services.launcher)
void register_shell(Dispatcher& d);      // shell.open (needs services.launcher)

// The address rule of shell.open: "mailto:", "tel:", "http://" or "https://", a word
// character, and at least one more character.
bool shell_open_allowed(std::string_view address);

}  // namespace tessarune::bridge
