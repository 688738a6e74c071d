/*
 * Serves the program's details and RGBA images to pages. Pixels stay on the shell's side as
 * ImageResource objects in the calling view's resource table; a page gets an id from image.new or
 * app.default_window_icon and passes it back to read the size or the pixels. The constructor
 * checks the dimensions, so an image that exists holds width * height * 4 bytes.
 */
#include <stdexcept>

#include "bridge/dispatcher.hpp"
#include "bridge/facilities/facilities.hpp"

namespace tessarune::bridge {

ImageResource::ImageResource(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
  // The sides are tested before the product is formed, which limits it to 4096 * 4096 * 4 =
  // 67108864 bytes. The size is read from rgba_ because the parameter has already been moved from.
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
      rgba_.size() != std::size_t{width} * height * 4)
    throw std::invalid_argument("not an RGBA image of its size");
}

std::shared_ptr<ImageResource> image_resource(ResourceTable& resources, ResourceId id) {
  return resources.use<ImageResource>(id, "an image");
}

namespace {

std::shared_ptr<ImageResource> image_arg(CallContext& call, const Args& args) {
  return image_resource(call.resources, static_cast<ResourceId>(args.integer("rid", 1, UINT32_MAX)));
}

}  // namespace

void register_app(Dispatcher& d, AppInfo info) {
  d.add_sync("app.name", [name = info.name](CallContext&, const Args& args) -> Json {
    args.only({});
    return name;
  });
  d.add_sync("app.version", [version = info.version](CallContext&, const Args& args) -> Json {
    args.only({});
    return version;
  });
  d.add_sync("app.identifier", [id = info.identifier](CallContext&, const Args& args) -> Json {
    args.only({});
    return id;
  });
  // The capture copies the span and not the pixels, so they must live as long as the handler.
  // Without an icon the page gets null.
  d.add_sync("app.default_window_icon", [info](CallContext& call, const Args& args) -> Json {
    args.only({});
    if (info.icon_rgba.empty()) return nullptr;
    // Each call hands out a copy the page owns and frees with resources.close.
    return call.resources.add(std::make_shared<ImageResource>(
        info.icon_width, info.icon_height, std::vector<std::uint8_t>(info.icon_rgba.begin(), info.icon_rgba.end())));
  });
}

void register_image(Dispatcher& d) {
  d.add_sync("image.new", [](CallContext& call, const Args& args) -> Json {
    args.only({"rgba", "width", "height"});
    auto width = static_cast<std::uint32_t>(args.integer("width", 1, kMaxImageSide));
    auto height = static_cast<std::uint32_t>(args.integer("height", 1, kMaxImageSide));
    auto rgba = args.bytes("rgba");
    // Tested ahead of the constructor so that the page gets an error naming rgba instead of a
    // general failure. A 2 by 3 image needs 24 bytes.
    if (rgba.size() != std::size_t{width} * height * 4)
      args.invalid("rgba", "must hold width * height * 4 bytes");
    return call.resources.add(std::make_shared<ImageResource>(width, height, std::move(rgba)));
  });
  d.add_sync("image.rgba", [](CallContext& call, const Args& args) -> Json {
    args.only({"rid"});
    return bytes_value(image_arg(call, args)->rgba());
  });
  d.add_sync("image.size", [](CallContext& call, const Args& args) -> Json {
    args.only({"rid"});
    auto image = image_arg(call, args);
    return Json{{"width", image->width()}, {"height", image->height()}};
  });
}

}  // namespace tessarune::bridge
