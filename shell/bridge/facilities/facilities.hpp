// Facilities that need nothing of the desktop beyond the services handed to the dispatcher.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/resources.hpp"

namespace tessarune::bridge {

class Dispatcher;

// An RGBA image (8 bits a channel, rows top to bottom) that pages refer to by resource id.
class ImageResource : public Resource {
 public:
  ImageResource(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba);
  std::string_view kind() const override { return "image"; }
  std::size_t bytes() const override { return rgba_.size(); }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

 private:
  std::uint32_t width_, height_;
  std::vector<std::uint8_t> rgba_;
};

// Largest side of an image a page may hand over.
inline constexpr std::uint32_t kMaxImageSide = 4096;

// The image a page refers to by `id`; throws CommandError when the id names no image.
std::shared_ptr<ImageResource> image_resource(ResourceTable& resources, ResourceId id);

struct AppInfo {
  std::string name, version, identifier;
  std::uint32_t icon_width = 0, icon_height = 0;
  std::span<const std::uint8_t> icon_rgba;  // lives as long as the program
};

void register_app(Dispatcher& d, AppInfo info);  // app.name, version, identifier, default_window_icon
void register_image(Dispatcher& d);              // image.new, rgba, size
// The folder a directory name stands for ("home", "appData", ...), or nullopt for an unknown name.
using DirectoryResolver = std::function<std::optional<std::string>(std::string_view name)>;
void register_path(Dispatcher& d, DirectoryResolver directories);  // path.basename ... resolve_directory

void register_resources(Dispatcher& d);  // resources.close
void register_events(Dispatcher& d);     // event.listen, unlisten, emit, emit_to (needs services.events)
void register_opener(Dispatcher& d);     // opener.open_url (needs services.launcher)
void register_shell(Dispatcher& d);      // shell.open (needs services.launcher)

// The address rule of shell.open: "mailto:", "tel:", "http://" or "https://", a word
// character, and at least one more character.
bool shell_open_allowed(std::string_view address);

}  // namespace tessarune::bridge
