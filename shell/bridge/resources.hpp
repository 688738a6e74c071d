// Per-web-view table of objects that pages refer to by number (images, tray icons).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace tessarune::bridge {

using ResourceId = std::uint32_t;

class Resource {
 public:
  virtual ~Resource() = default;
  virtual std::string_view kind() const = 0;  // "image", "tray", ...
};

class ResourceTable {
 public:
  // Ids start at 1 and are never reused while the table lives, so a stale id cannot
  // reach a newer object.
  ResourceId add(std::shared_ptr<Resource> resource);
  std::shared_ptr<Resource> get(ResourceId id) const;
  template <class T>
  std::shared_ptr<T> get_as(ResourceId id) const {
    return std::dynamic_pointer_cast<T>(get(id));
  }
  bool close(ResourceId id);  // false when there was no such id
  void clear();               // the page went away
  std::size_t size() const { return items_.size(); }

 private:
  ResourceId next_ = 1;
  std::map<ResourceId, std::shared_ptr<Resource>> items_;
};

}  // namespace tessarune::bridge
