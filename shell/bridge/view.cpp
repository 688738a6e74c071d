/*
 * Ends what a web view holds for its page, both when the page changes and when the view is
 * destroyed.
 */
#include "bridge/view.hpp"

#include "bridge/events.hpp"

namespace tessarune::bridge {

View::View(std::string window_label, std::string webview_label)
    : window_label_(std::move(window_label)), webview_label_(std::move(webview_label)) {}

View::~View() {
  if (hub_) hub_->drop(*this);
}

void View::page_changed() {
  resources_.clear();
  if (hub_) hub_->drop(*this);
  // A fresh object lets weak pointers to the old page expire.
  page_ = std::make_shared<const Page>();
  origin_valid_ = false;
}

}  // namespace tessarune::bridge
