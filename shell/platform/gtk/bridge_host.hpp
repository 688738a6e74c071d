// The script bridge on the GTK backend: per web view, the page scripts, the message handler
// with reply and the bridge's View; and the facilities that need the desktop.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "platform/gtk/gtk_internal.hpp"

namespace tessarune::updater {
class Updater;
}

namespace tessarune::platform::gtk {

class BridgeHost {
 public:
  BridgeHost(GtkApp& app, const std::vector<Facility>& facilities);
  ~BridgeHost();

  // Before the view loads anything.
  void attach(GtkShellWindow& window, WebKitUserContentManager* content);
  void page_committed(GtkShellWindow& window);
  void detach(GtkShellWindow& window);

  // Runs `work` on a worker thread, then `done` on the main loop.
  static void run_off_main(std::function<void()> work, std::function<void()> done);

 private:
  struct Attached;
  class Launcher : public bridge::UriLauncher {
   public:
    bool launch(std::string_view uri, std::string& error) override;
  };

  bool has_facility(std::string_view name) const;
  void register_window();
  void register_webview();
  void register_tray();
  void register_notification();
  void register_updater();
  // The updater, made on first use; null once the reply says it is not available.
  std::shared_ptr<const updater::Updater> updater(bridge::Reply& reply);
  void on_message(Attached& a, JSCValue* value, WebKitScriptMessageReply* reply);
  GtkShellWindow& target_window(const bridge::CallContext& call, const bridge::Args& args);

  GtkApp& app_;
  std::vector<Facility> facilities_;
  bridge::EventHub hub_;
  Launcher launcher_;
  std::unique_ptr<bridge::Dispatcher> dispatcher_;
  std::map<GtkShellWindow*, std::unique_ptr<Attached>> attached_;
  std::shared_ptr<const updater::Updater> updater_;
  bool notify_ready_ = false;
  bool opener_links_ = false;  // the opener's link script: its "open_links_on_click" setting
};

}  // namespace tessarune::platform::gtk
