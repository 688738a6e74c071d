#include "bridge/resources.hpp"

#include <stdexcept>

namespace tessarune::bridge {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
  if (!resource) throw std::invalid_argument("null resource");
  if (next_ == 0) throw std::length_error("resource ids exhausted");
  ResourceId id = next_++;
  items_.emplace(id, std::move(resource));
  return id;
}

std::shared_ptr<Resource> ResourceTable::get(ResourceId id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second;
}

bool ResourceTable::close(ResourceId id) { return items_.erase(id) != 0; }

void ResourceTable::clear() { items_.clear(); }

}  // namespace tessarune::bridge
