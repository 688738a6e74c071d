// The bridge's record of one web view: who it is (set by the platform layer from the
// view itself, never from a message), its resources and where its events go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/resources.hpp"
#include "context/permissions/permission_authority.hpp"

namespace tessarune::bridge {

class EventHub;

class View {
 public:
  // Receives one serialised event message; the platform layer hands it to the page.
  using EventSink = std::function<void(const std::string& message)>;

  View(std::string window_label, std::string webview_label);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  const std::string& window_label() const { return window_label_; }
  const std::string& webview_label() const { return webview_label_; }
  ResourceTable& resources() { return resources_; }

  void set_event_sink(EventSink sink) { sink_ = std::move(sink); }
  // A new page was committed: the old page's resources and listeners go with it, and answers
  // still owed to it are discarded.
  void page_changed();

  // Stands for the page the view shows now: replaced by page_changed and gone with the view.
  struct Page {};
  std::weak_ptr<const Page> page() const { return page_; }

 private:
  friend class Dispatcher;
  friend class EventHub;

  std::string window_label_, webview_label_;
  ResourceTable resources_;
  EventSink sink_;
  std::shared_ptr<const Page> page_ = std::make_shared<const Page>();
  EventHub* hub_ = nullptr;  // set while the view has listeners
  struct Listener {
    std::uint64_t id;
    std::string event;
    std::optional<std::string> target;
  };
  std::vector<Listener> listeners_;
  std::size_t listener_bytes_ = 0;
  // The page address changes only on navigation; classify it once per address.
  std::string origin_url_;
  context::PageOrigin origin_;
  bool origin_valid_ = false;
};

}  // namespace tessarune::bridge
