/*
 * Hands out numbers for a page's shared objects and keeps their count and total bytes within the
 * page's share. A map finds an entry by id and a list holds the order of use; each entry stores
 * its own place in that list, so the two must change together. Adding evicts from the front of the
 * list, and a lookup moves its entry to the back.
 */
#include "bridge/resources.hpp"

#include <stdexcept>

namespace tessarune::bridge {

namespace {

// Remembered dropped ids; older ones then answer as unknown.
constexpr std::size_t kRememberedDrops = 4 * kMaxResources;

std::string share_text() {
  return "a page keeps at most " + std::to_string(kMaxResources) + " resources and " +
         std::to_string(kMaxResourceBytes >> 20) + " MiB";
}

}  // namespace

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
  if (!resource) throw std::invalid_argument("null resource");
  // The counter wraps to 0 after 4294967295, so 0 means used up, and no id is handed out twice.
  if (next_ == 0) throw std::length_error("resource ids exhausted");
  const std::size_t size = resource->bytes();
  if (size > kMaxResourceBytes)
    throw CommandError("A resource of " + std::to_string(size) + " bytes is too large: " + share_text());
  // An empty table has room for whatever passed the size check, so the loop ends. A resource
  // refused above has evicted nothing.
  while (!items_.empty() && (items_.size() >= kMaxResources || bytes_ + size > kMaxResourceBytes))
    drop_least_recently_used();
  ResourceId id = next_++;
  used_.push_back(id);
  items_.emplace(id, Entry{std::move(resource), std::prev(used_.end())});
  bytes_ += size;
  return id;
}

std::shared_ptr<Resource> ResourceTable::get(ResourceId id) {
  auto it = items_.find(id);
  if (it == items_.end()) return nullptr;
  // splice relinks the node without copying it, so the iterator stored in the entry stays valid.
  used_.splice(used_.end(), used_, it->second.used);
  return it->second.resource;
}

void ResourceTable::close(ResourceId id) {
  auto it = items_.find(id);
  if (it == items_.end()) fail_missing(id, "not found");
  bytes_ -= it->second.resource->bytes();
  used_.erase(it->second.used);
  items_.erase(it);
}

// next_ is left alone, so ids from the old page cannot name objects of the new one.
void ResourceTable::clear() {
  items_.clear();
  used_.clear();
  bytes_ = 0;
  dropped_.clear();
}

void ResourceTable::fail_missing(ResourceId id, const std::string& otherwise) const {
  const std::string name = "Resource " + std::to_string(id);
  if (dropped_.count(id))
    throw CommandError(name + " was dropped to make room for newer ones: " + share_text() +
                       ", and the least recently used go first");
  throw CommandError(name + " " + otherwise);
}

void ResourceTable::drop_least_recently_used() {
  const ResourceId id = used_.front();
  used_.pop_front();
  auto it = items_.find(id);
  bytes_ -= it->second.resource->bytes();
  items_.erase(it);
  dropped_.insert(id);
  // The set is ordered by number, so the id forgotten is the lowest, that is, the one issued
  // first.
  if (dropped_.size() > kRememberedDrops) dropped_.erase(dropped_.begin());
}

}  // namespace tessarune::bridge
