// Per-web-view table of objects that pages refer to by number (images, tray icons).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "bridge/args.hpp"

namespace tessarune::bridge {

using ResourceId = std::uint32_t;

class Resource {
 public:
  virtual ~Resource() = default;
  virtual std::string_view kind() const = 0;  // "image", "tray", ...
  // Memory the resource holds (pixels, texts), counted against the page's share; fixed for its life.
  virtual std::size_t bytes() const { return 0; }
};

// A page's share: a page that never frees what it asks for must not grow the program without end.
// Past either bound the least recently used resources go first.
inline constexpr std::size_t kMaxResources = 256;
inline constexpr std::size_t kMaxResourceBytes = std::size_t{64} << 20;

class ResourceTable {
 public:
  // Ids start at 1 and are never reused while the table lives, so a stale id cannot
  // reach a newer object. Makes room by dropping the least recently used; throws
  // CommandError for one larger than a page's whole share.
  ResourceId add(std::shared_ptr<Resource> resource);
  // The resource, now the most recently used; null when the id names none.
  std::shared_ptr<Resource> get(ResourceId id);
  template <class T>
  std::shared_ptr<T> get_as(ResourceId id) {
    return std::dynamic_pointer_cast<T>(get(id));
  }
  // As get_as, but a failure is the page's error: "Resource <id> is not <what>", or one that says
  // the resource was dropped to make room.
  template <class T>
  std::shared_ptr<T> use(ResourceId id, std::string_view what) {
    auto found = get_as<T>(id);
    if (!found) fail_missing(id, "is not " + std::string(what));
    return found;
  }
  // Throws CommandError when the id names nothing to close.
  void close(ResourceId id);
  void clear();  // the page went away
  std::size_t size() const { return items_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::shared_ptr<Resource> resource;
    std::list<ResourceId>::iterator used;  // its place in used_
  };
  [[noreturn]] void fail_missing(ResourceId id, const std::string& otherwise) const;
  void drop_least_recently_used();

  ResourceId next_ = 1;
  std::map<ResourceId, Entry> items_;
  std::list<ResourceId> used_;  // least recently used first
  std::size_t bytes_ = 0;
  // Ids dropped to make room, so a call naming one learns why; the oldest are forgotten first.
  std::set<ResourceId> dropped_;
};

}  // namespace tessarune::bridge
