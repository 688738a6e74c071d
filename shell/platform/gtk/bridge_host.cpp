// Wires the script bridge into the GTK backend and implements the desktop facilities.
#include "platform/gtk/bridge_host.hpp"

#include <gdk/gdk.h>
#include <libnotify/notify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "bridge/facilities/facilities.hpp"
#include "bridge/facilities/page_scripts.hpp"
#include "bridge/page_scripts.hpp"
#include "bridge/wire.hpp"
#include "context/permissions/permission_authority.hpp"
#include "updater/updater.hpp"

namespace tessarune::platform::gtk {

using bridge::Args;
using bridge::CallContext;
using bridge::CommandError;
using bridge::Json;
using bridge::Reply;

namespace {

// Owned strings, because the WebKit and GLib calls below take NUL-terminated C strings through
// c_str(), which a string view can't promise.
const std::string kWorld(bridge::kScriptWorld);
const std::string kHandler(bridge::kMessageHandler);
// Built once: it runs for every event a view receives.
const std::string kDeliverCall = std::string(bridge::kDeliverFunction) + "(message)";

// world null: the page's own world. Top frame only, before any of the page's scripts.
void add_script(WebKitUserContentManager* content, std::string_view source, const char* world) {
  // The view may not end in a NUL, so it is copied into a string before its text goes to the C
  // API.
  const std::string text(source);
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
            : webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  // The manager takes its own reference to the script, so the one received at creation is dropped
  // right after.
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

// A page's handle on a tray icon. It holds the icon's id and no pointer, so each tray command
// looks the icon up again and a handle that outlives its icon leads to an error rather than a
// stale object.
class TrayResource : public bridge::Resource {
 public:
  explicit TrayResource(std::string id) : id(std::move(id)) {}
  std::string_view kind() const override { return "tray"; }
  std::size_t bytes() const override { return id.size(); }
  std::string id;
};

// A page's handle on one update found by updater.check. It carries the state that passes between
// the updater commands: the description of the update, the finished download and the busy mark.
// Worker callbacks hold it by shared_ptr, so it survives a running job even if the page's table
// lets go of it.
class UpdateResource : public bridge::Resource {
 public:
  explicit UpdateResource(updater::Update u) : update(std::move(u)) {}
  std::string_view kind() const override { return "update"; }
  std::size_t bytes() const override {
    // Sums the lengths of the text fields; an absent publication date counts as 0.
    const auto& u = update;
    return u.current_version.size() + u.version.size() + u.notes.size() + u.pub_date.value_or("").size() +
           u.target.size() + u.download_url.size() + u.signature.size() + u.raw_json.size();
  }
  updater::Update update;
  // Kept here between download and install; install consumes it.
  std::shared_ptr<updater::VerifiedDownload> download;
  // Set by answer_off_main before its worker starts and cleared in the callback on the main loop.
  // While it is set, update_arg rejects commands that name this update, so two jobs can't work on
  // the same resource at once.
  bool busy = false;
};

Json size_json(int w, int h) { return Json{{"width", w}, {"height", h}}; }
Json point_json(int x, int y) { return Json{{"x", x}, {"y", y}}; }

// Describes a monitor in device pixels: GDK reports logical units, so both size and position are
// multiplied by the scale. A 1920x1080 geometry at x 1920 with scale 2 gives 3840x2160 at x 3840.
// A null monitor becomes JSON null, as does a missing model name.
Json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  GdkRectangle g;
  gdk_monitor_get_geometry(monitor, &g);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return Json{{"name", model ? Json(model) : Json(nullptr)},
              {"size", size_json(g.width * scale, g.height * scale)},
              {"position", point_json(g.x * scale, g.y * scale)},
              {"scaleFactor", scale}};
}

// A window that is not yet realised has no GdkWindow. Its state then reads as no flags set, so the
// fullscreen and always-on-top getters answer false instead of touching a null pointer.
GdkWindowState window_state(GtkWindow* w) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}

}  // namespace

// --- per view ------------------------------------------------------------------

struct BridgeHost::Attached {
  // Together these fields are what the message callback and detach need for one window. The signal
  // handler gets a raw pointer to this struct, so the struct must stay at its address until that
  // handler is disconnected.
  BridgeHost* host = nullptr;
  GtkShellWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  // A reference of its own, so that detach can still disconnect and unregister on the manager
  // whatever its other owners have done.
  GObjectPtr<WebKitUserContentManager> content;
  // Kept for detach, which disconnects exactly this handler.
  gulong handler_id = 0;
  std::unique_ptr<bridge::View> bridge_view;
};

namespace {

// Holds the reply of one message until the dispatcher answers it, exactly once.
struct PendingReply {
  // Both objects are referenced for the lifetime of this struct, because the answer may come long
  // after the signal callback that delivered them has returned.
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void answer(const std::string& text) {
    // The string is created in the context the message came from, which is why that context is
    // kept along with the reply.
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }
};

}  // namespace

// Connects one window to the bridge in both directions: events go out through the view's sink,
// messages come in through a handler registered in the bridge's own script world. The
// document-start scripts are added last, and the record is then filed under the window's address,
// where page_committed and detach find it.
void BridgeHost::attach(GtkShellWindow& window, WebKitUserContentManager* content) {
  auto a = std::make_unique<Attached>();
  a->host = this;
  a->window = &window;
  a->view = window.web_view();
  a->content.reset(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content)));
  a->bridge_view = std::make_unique<bridge::View>(window.label(), window.label());

  WebKitWebView* view = a->view;
  // The sink captures the raw view pointer, without a reference. That is why detach replaces the
  // sink with an empty one before it drops the record.
  a->bridge_view->set_event_sink([view](const std::string& message) {
    // The message goes in as an argument: nothing a page sent is ever spliced into code.
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    // The dictionary key becomes the parameter name inside the called function body, so it has to
    // match the name written in kDeliverCall.
    g_variant_dict_insert(&args, "message", "s", message.c_str());
    webkit_web_view_call_async_javascript_function(view, kDeliverCall.c_str(), -1, g_variant_dict_end(&args),
                                                   kWorld.c_str(), nullptr, nullptr, nullptr, nullptr);
  });

  // The handler is registered in the bridge's world, so the page's own scripts don't see it. They
  // reach it through the relay script, which runs in that same world.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandler.c_str(), kWorld.c_str());
  // The detail after "::" limits the callback to messages posted to this handler name.
  const std::string signal = "script-message-with-reply-received::" + kHandler;
  a->handler_id = g_signal_connect(
      content, signal.c_str(),
      G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer d) -> gboolean {
        // The raw pointer given at connection time; it is valid because detach disconnects this
        // handler before it erases the record.
        auto* a = static_cast<Attached*>(d);
        a->host->on_message(*a, value, reply);
        // TRUE tells WebKit that the message is taken care of, which allows the reply to be sent
        // after this callback has returned.
        return TRUE;
      }),
      a.get());

  // The relay goes into the bridge's world, while the client script and the optional ones after it
  // go into the page's world. The optional ones depend on the configured facilities and on
  // opener_links_, which the constructor has settled by the time a window can be attached.
  add_script(content, bridge::relay_script(), kWorld.c_str());
  add_script(content, bridge::client_script(), nullptr);
  if (has_facility("shell")) add_script(content, bridge::shell_link_script(), nullptr);
  if (opener_links_) add_script(content, bridge::opener_link_script(), nullptr);
  if (has_facility("notification")) add_script(content, bridge::notification_script(), nullptr);

  // Moving the unique_ptr leaves the Attached object where it is, so the pointer handed to the
  // signal handler above stays valid.
  attached_[&window] = std::move(a);
}

// Tells the bridge view that its window now shows another page. The view object itself is kept, so
// the sink and the message handler go on working across navigations. A window that was never
// attached is ignored.
void BridgeHost::page_committed(GtkShellWindow& window) {
  auto it = attached_.find(&window);
  if (it == attached_.end()) return;
  it->second->bridge_view->page_changed();
}

// Undoes attach. The order matters: the signal handler and the sink hold raw pointers to the
// record and the web view, so both are cut off before the record is erased. A second call for the
// same window finds nothing and returns.
void BridgeHost::detach(GtkShellWindow& window) {
  auto it = attached_.find(&window);
  if (it == attached_.end()) return;
  Attached& a = *it->second;
  g_signal_handler_disconnect(a.content.get(), a.handler_id);
  webkit_user_content_manager_unregister_script_message_handler_in_world(a.content.get(), kHandler.c_str(), kWorld.c_str());
  a.bridge_view->set_event_sink({});
  attached_.erase(it);
}

// Hands one message from a page to the dispatcher, together with the address the window has
// committed to. The dispatcher gets that address from the window, not from the message text.
void BridgeHost::on_message(Attached& a, JSCValue* value, WebKitScriptMessageReply* reply) {
  // Shared, because the callback given to the dispatcher is copyable and may outlive this call;
  // the last copy to go releases the WebKit objects.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  // A value that isn't a string is answered here with a null id, since no request id can be read
  // from it, and the dispatcher is not involved.
  if (!jsc_value_is_string(value)) {
    pending->answer(R"({"id":null,"ok":false,"error":"Invalid request: not text"})");
    return;
  }
  // The C string belongs to the caller, so it is copied and then freed with g_free.
  char* text = jsc_value_to_string(value);
  std::string message(text ? text : "");
  g_free(text);
  dispatcher_->dispatch(*a.bridge_view, a.window->committed_uri(), message,
                        [pending](std::string answer) { pending->answer(answer); });
}

// --- services ------------------------------------------------------------------

bool BridgeHost::Launcher::launch(std::string_view uri, std::string& error) {
  GErrorHolder e;
  const std::string text(uri);
  if (!g_app_info_launch_default_for_uri(text.c_str(), nullptr, e.out())) {
    error = e.message();
    return false;
  }
  return true;
}

// Runs `work` on a GTask worker thread and then `done` on the main context that was current when
// this was called. `done` starts after `work` has returned, so the two can share data without a
// lock, provided that nothing else touches it meanwhile.
void BridgeHost::run_off_main(std::function<void()> work, std::function<void()> done) {
  struct Job {
    std::function<void()> work, done;
  };
  auto* job = new Job{std::move(work), std::move(done)};
  GTask* task = g_task_new(
      nullptr, nullptr,
      +[](GObject*, GAsyncResult*, gpointer d) {
        auto* job = static_cast<Job*>(d);
        // The job is deleted here, after its last use. For that reason the task data below is set
        // without a destroy function; with one, the job would be freed twice.
        job->done();
        delete job;
      },
      job);
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, +[](GTask* t, gpointer, gpointer data, GCancellable*) {
    static_cast<Job*>(data)->work();
    // Completing the task is what schedules the callback that runs `done`. The value itself is not
    // read.
    g_task_return_boolean(t, TRUE);
  });
  // The running task holds its own reference until the callback has finished, so the creator's can
  // go now.
  g_object_unref(task);
}

// --- facilities ----------------------------------------------------------------

BridgeHost::BridgeHost(GtkApp& app, const std::vector<Facility>& facilities) : app_(app), facilities_(facilities) {
  // The order below matters: the dispatcher must exist before commands can be added to it, and the
  // facilities are read from the member copy. Commands of a facility that isn't configured are not
  // registered here.
  const auto& ctx = app.context();
  // The dispatcher is given the addresses of launcher_ and hub_, so these members have to stay
  // valid for as long as it uses them.
  dispatcher_ = std::make_unique<bridge::Dispatcher>(app.permissions(), bridge::Services{&launcher_, &hub_});
  bridge::register_resources(*dispatcher_);
  bridge::register_events(*dispatcher_);
  bridge::register_image(*dispatcher_);
  bridge::register_app(*dispatcher_, bridge::AppInfo{ctx.config.product_name, ctx.package.version.to_string(),
                                                     ctx.config.identifier, ctx.default_icon.width,
                                                     ctx.default_icon.height, ctx.default_icon.rgba});
  // Copied so that the path callback below owns its text instead of referring to the app's
  // context.
  const std::string identifier = ctx.config.identifier;
  bridge::register_path(*dispatcher_, [identifier](std::string_view name) -> std::optional<std::string> {
    // GLib returns null for a user directory that isn't set up; that becomes an empty optional,
    // the same result as for an unknown name.
    auto special = [](GUserDirectory d) -> std::optional<std::string> {
      const char* p = g_get_user_special_dir(d);
      if (!p) return std::nullopt;
      return std::string(p);
    };
    // Appends the program's identifier to a base directory: with the identifier "org.example.app",
    // "appConfig" is the user's config directory plus "/org.example.app". The path is only put
    // together here, not created.
    auto app_dir = [&](const char* base) { return std::string(base) + "/" + identifier; };
    if (name == "home") return std::string(g_get_home_dir());
    if (name == "temp") return std::string(g_get_tmp_dir());
    if (name == "cache") return std::string(g_get_user_cache_dir());
    if (name == "config") return std::string(g_get_user_config_dir());
    // Local and roaming data are one place on this platform, so both names give the same
    // directory; the app variants below follow suit.
    if (name == "data" || name == "localData") return std::string(g_get_user_data_dir());
    if (name == "runtime") return std::string(g_get_user_runtime_dir());
    if (name == "appCache") return app_dir(g_get_user_cache_dir());
    if (name == "appConfig") return app_dir(g_get_user_config_dir());
    if (name == "appData" || name == "appLocalData") return app_dir(g_get_user_data_dir());
    if (name == "appLog") return app_dir(g_get_user_data_dir()) + "/logs";
    if (name == "desktop") return special(G_USER_DIRECTORY_DESKTOP);
    if (name == "document") return special(G_USER_DIRECTORY_DOCUMENTS);
    if (name == "download") return special(G_USER_DIRECTORY_DOWNLOAD);
    if (name == "audio") return special(G_USER_DIRECTORY_MUSIC);
    if (name == "picture") return special(G_USER_DIRECTORY_PICTURES);
    if (name == "public") return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    if (name == "template") return special(G_USER_DIRECTORY_TEMPLATES);
    if (name == "video") return special(G_USER_DIRECTORY_VIDEOS);
    if (name == "font") return std::string(g_get_user_data_dir()) + "/fonts";
    return std::nullopt;
  });
  register_window();
  register_webview();
  register_tray();
  if (has_facility("shell")) bridge::register_shell(*dispatcher_);
  if (has_facility("opener")) {
    bridge::register_opener(*dispatcher_);
    // Goes through the settings of the opener facility. Just the exact text "true" turns link
    // handling on, and if the key occurs more than once, the last one decides. attach reads the
    // result when it picks the scripts for a window.
    for (const auto& f : facilities_)
      for (const auto& [key, value] : f.settings)
        if (f.name == "opener" && key == "open_links_on_click") opener_links_ = value == "true";
  }
  if (has_facility("notification")) register_notification();
  if (has_facility("updater")) register_updater();
}

// detach erases the entry it is given, so the loop takes the first one again each time until the
// map is empty. An iterator kept across the calls would be invalid.
BridgeHost::~BridgeHost() {
  while (!attached_.empty()) detach(*attached_.begin()->first);
  // libnotify is shut down just when register_notification managed to start it.
  if (notify_ready_) notify_uninit();
}

bool BridgeHost::has_facility(std::string_view name) const {
  return std::any_of(facilities_.begin(), facilities_.end(), [&](const Facility& f) { return f.name == name; });
}

// Finds the window a command is about: the one named by "label", or the caller's own when no label
// is given. A window whose GTK window is gone counts as not found, so callers may use gtk_window()
// without checking it for null.
GtkShellWindow& BridgeHost::target_window(const CallContext& call, const Args& args) {
  auto label = args.optional_string("label").value_or(std::string(call.label));
  auto it = app_.windows().find(std::string_view(label));
  if (it == app_.windows().end() || !it->second->gtk_window()) throw CommandError("Window " + label + " not found");
  return *it->second;
}

void BridgeHost::register_window() {
  auto& d = *dispatcher_;
  d.add_sync("window.get_all_windows", [this](CallContext&, const Args& args) -> Json {
    args.only({});
    Json list = Json::array();
    // Applies the same test as target_window, so a label listed here is one that other commands
    // can resolve at that moment.
    for (const auto& [label, w] : app_.windows())
      if (w->gtk_window()) list.push_back(Json{{"label", label}});
    return list;
  });
  d.add_sync("window.show", [this](CallContext& call, const Args& args) -> Json {
    args.only({"label"});
    auto r = target_window(call, args).show();
    if (!r) throw CommandError(r.error().message);
    return nullptr;
  });
  d.add_sync("window.set_focus", [this](CallContext& call, const Args& args) -> Json {
    args.only({"label"});
    GtkShellWindow& w = target_window(call, args);
    // Focusing comes after restoring, as a minimised window has to be brought back first. A
    // failure to restore is ignored; the result of set_focus decides the answer.
    ignore(w.unminimize());
    auto r = w.set_focus();
    if (!r) throw CommandError(r.error().message);
    return nullptr;
  });

  // The launcher entry of desktop docks and panels.
  const std::string app_uri = "application://" + app_.context().config.identifier + ".desktop";
  // Turns the identifier into a D-Bus object path, whose elements may hold letters, digits and
  // underscores but no dots or hyphens: "org.example.my-app" becomes "/org/example/my_app". The
  // application address above keeps the identifier unchanged.
  std::string object_path = "/" + app_.context().config.identifier;
  std::replace(object_path.begin(), object_path.end(), '.', '/');
  std::replace(object_path.begin(), object_path.end(), '-', '_');
  d.add_sync("window.set_badge_count", [this, app_uri, object_path](CallContext&, const Args& args) -> Json {
    args.only({"label", "count"});
    // The label is read and dropped, because the badge belongs to the launcher entry of the whole
    // program and not to one window.
    args.optional_string("label");
    auto count = args.optional_integer("count", 0, std::numeric_limits<std::int64_t>::max());
    GDBusConnection* bus = app_.bus();
    // Checked before the builder is initialised, so that throwing here leaves nothing to release.
    if (!bus) throw CommandError("No session bus for the launcher badge");
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
    // A missing count and a count of 0 both hide the badge; a count of 5 is sent as 5 with the
    // badge visible.
    g_variant_builder_add(&props, "{sv}", "count-visible", g_variant_new_boolean(count && *count > 0));
    GErrorHolder e;
    // A null destination broadcasts the signal, so whichever dock or panel listens can pick it up.
    // Building the message also consumes the builder and the floating variants in it.
    if (!g_dbus_connection_emit_signal(bus, nullptr, object_path.c_str(), "com.canonical.Unity.LauncherEntry", "Update",
                                       g_variant_new("(sa{sv})", app_uri.c_str(), &props), e.out()))
      throw CommandError(std::string("Could not set the badge: ") + e.message());
    return nullptr;
  });
  // Taskbar overlays and badge texts have no counterpart here.
  d.add_sync("window.set_overlay_icon", [](CallContext& call, const Args& args) -> Json {
    args.only({"label", "icon"});
    args.optional_string("label");
    // The image is looked up but not used further, so a given icon changes nothing on screen.
    if (auto rid = args.optional_integer("icon", 1, UINT32_MAX))
      bridge::image_resource(call.resources, static_cast<bridge::ResourceId>(*rid));
    return nullptr;
  });
  d.add_sync("window.set_badge_label", [](CallContext&, const Args& args) -> Json {
    args.only({"label", "value"});
    args.optional_string("label");
    args.optional_string("value");
    return nullptr;
  });

  using Getter = std::function<Json(GtkShellWindow&)>;
  // Queries that read from a window and take no argument but the label. The loop below registers
  // each one under "window." plus its name, so a new query needs just an entry here. A getter runs
  // after target_window, so its GTK window is not null.
  const std::vector<std::pair<const char*, Getter>> getters = {
      {"title", [](GtkShellWindow& w) -> Json {
         const char* t = gtk_window_get_title(w.gtk_window());
         // An untitled window has a null title in GTK; the page gets an empty string instead.
         return t ? t : "";
       }},
      {"is_visible", [](GtkShellWindow& w) -> Json { return w.is_visible(); }},
      {"is_focused", [](GtkShellWindow& w) -> Json { return bool(gtk_window_is_active(w.gtk_window())); }},
      {"is_maximized", [](GtkShellWindow& w) -> Json { return bool(gtk_window_is_maximized(w.gtk_window())); }},
      {"is_minimized", [](GtkShellWindow& w) -> Json { return w.is_minimized(); }},
      {"is_fullscreen",
       [](GtkShellWindow& w) -> Json { return bool(window_state(w.gtk_window()) & GDK_WINDOW_STATE_FULLSCREEN); }},
      {"is_always_on_top",
       [](GtkShellWindow& w) -> Json { return bool(window_state(w.gtk_window()) & GDK_WINDOW_STATE_ABOVE); }},
      {"is_decorated", [](GtkShellWindow& w) -> Json { return bool(gtk_window_get_decorated(w.gtk_window())); }},
      {"is_resizable", [](GtkShellWindow& w) -> Json { return bool(gtk_window_get_resizable(w.gtk_window())); }},
      {"is_maximizable", [](GtkShellWindow& w) -> Json { return bool(gtk_window_get_resizable(w.gtk_window())); }},
      {"is_minimizable", [](GtkShellWindow&) -> Json { return true; }},
      {"is_closable", [](GtkShellWindow& w) -> Json { return bool(gtk_window_get_deletable(w.gtk_window())); }},
      {"is_enabled", [](GtkShellWindow& w) -> Json { return bool(gtk_widget_get_sensitive(GTK_WIDGET(w.gtk_window()))); }},
      {"scale_factor", [](GtkShellWindow& w) -> Json { return gtk_widget_get_scale_factor(GTK_WIDGET(w.gtk_window())); }},
      {"theme", [](GtkShellWindow&) -> Json {
         gboolean dark = FALSE;
         g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
         return dark ? "dark" : "light";
       }},
      {"inner_size", [](GtkShellWindow& w) -> Json {
         GtkAllocation a;
         // The inner size is the area of the web view, not of the GTK window around it. It is
         // given in device pixels: an allocation of 800x600 at scale 2 is reported as 1600x1200.
         gtk_widget_get_allocation(GTK_WIDGET(w.web_view()), &a);
         const int s = gtk_widget_get_scale_factor(GTK_WIDGET(w.gtk_window()));
         return size_json(a.width * s, a.height * s);
       }},
      {"outer_size", [](GtkShellWindow& w) -> Json {
         GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.gtk_window()));
         const int s = gtk_widget_get_scale_factor(GTK_WIDGET(w.gtk_window()));
         // Before the window is realised there is no frame to measure, so the size is 0x0;
         // outer_position likewise falls back to 0,0.
         if (!gdk) return size_json(0, 0);
         GdkRectangle r;
         // The frame extents include the window manager's title bar and borders, unlike the web
         // view's allocation used for the inner size.
         gdk_window_get_frame_extents(gdk, &r);
         return size_json(r.width * s, r.height * s);
       }},
      {"inner_position", [](GtkShellWindow& w) -> Json {
         GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.gtk_window()));
         const int s = gtk_widget_get_scale_factor(GTK_WIDGET(w.gtk_window()));
         int x = 0, y = 0;
         // Without a GdkWindow x and y keep their initial 0, which is then the answer.
         if (gdk) gdk_window_get_origin(gdk, &x, &y);
         return point_json(x * s, y * s);
       }},
      {"outer_position", [](GtkShellWindow& w) -> Json {
         GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.gtk_window()));
         const int s = gtk_widget_get_scale_factor(GTK_WIDGET(w.gtk_window()));
         if (!gdk) return point_json(0, 0);
         GdkRectangle r;
         gdk_window_get_frame_extents(gdk, &r);
         return point_json(r.x * s, r.y * s);
       }},
      {"current_monitor", [](GtkShellWindow& w) -> Json {
         GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.gtk_window()));
         if (!gdk) return nullptr;
         return monitor_json(gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk));
       }},
      {"primary_monitor",
       [](GtkShellWindow&) -> Json { return monitor_json(gdk_display_get_primary_monitor(gdk_display_get_default())); }},
      {"available_monitors", [](GtkShellWindow&) -> Json {
         Json list = Json::array();
         GdkDisplay* display = gdk_display_get_default();
         for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
           list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
         return list;
       }},
      {"cursor_position", [](GtkShellWindow&) -> Json {
         GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
         // A seat or its pointer may be missing, for example where no mouse is attached; the
         // position then stays 0,0.
         GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
         int x = 0, y = 0;
         if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
         return point_json(x, y);
       }},
  };
  for (const auto& [name, getter] : getters) {
    // The getter is captured by value, since the local vector it comes from is gone once
    // registration ends.
    d.add_sync(std::string("window.") + name, [this, getter](CallContext& call, const Args& args) -> Json {
      args.only({"label"});
      return getter(target_window(call, args));
    });
  }
  d.add_sync("window.monitor_from_point", [](CallContext&, const Args& args) -> Json {
    args.only({"x", "y"});
    auto x = args.integer("x", INT32_MIN, INT32_MAX), y = args.integer("y", INT32_MIN, INT32_MAX);
    return monitor_json(gdk_display_get_monitor_at_point(gdk_display_get_default(), int(x), int(y)));
  });
}

void BridgeHost::register_webview() {
  // Registered with add rather than add_sync, because this command sends its reply itself and has
  // work left to do afterwards. Problems with the label, the address or the creation are gathered
  // in `error`, so that one place below answers and raises the matching event.
  dispatcher_->add("webview.create_webview_window", [this](CallContext& call, const Json& json, Reply reply) {
    Args args(call.command, json);
    args.only({"label", "url", "title", "focus", "visible", "width", "height"});
    const std::string label = args.string("label");
    const std::string url = args.string("url");
    const std::string title = args.optional_string("title").value_or("");
    // find tells an absent flag from one that was given, so that a missing flag counts as true
    // while an explicit false is respected.
    const bool focus = args.find("focus") ? args.boolean("focus") : true;
    const bool visible = args.find("visible") ? args.boolean("visible") : true;
    // 800x600 is the default size; width and height replace it independently, each within 1 to
    // 16384.
    WindowSpec spec{label, title, url, 800, 600};
    if (auto w = args.optional_integer("width", 1, 16384)) spec.width = double(*w);
    if (auto h = args.optional_integer("height", 1, 16384)) spec.height = double(*h);

    std::string error;
    // A page's window label follows the event-name rule: events are aimed at labels.
    if (!bridge::valid_event_name(label)) {
      error = "a window label is 1 to 128 letters, digits, '-', '/', ':' or '_'";
    } else {
      GErrorHolder e;
      GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, e.out());
      if (!uri) {
        error = "invalid url " + url;
      } else {
        // The scheme returned by GLib belongs to the parsed address, so it is copied before that
        // is released.
        std::string scheme = g_uri_get_scheme(uri);
        g_uri_unref(uri);
        // Lower-cased before the comparison, so that "FILE:" is refused just like "file:".
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
        // The local-file protocol is off; data: and javascript: would run a page's own script.
        if (scheme == "file" || scheme == "data" || scheme == "javascript")
          error = "windows cannot open " + scheme + ": addresses";
      }
    }
    if (error.empty()) {
      auto created = app_.create_window(spec);
      if (!created) {
        error = created.error().message;
      } else {
        Window* w = created.value();
        // Hiding takes precedence over focus: with visible false and focus true, the window is
        // hidden and not focused. Failures of either step are ignored, and the command still
        // reports that the window was created.
        if (!visible) ignore(w->hide());
        else if (focus) ignore(w->set_focus());
      }
    }

    // The answer first, then the event that the opener may be waiting for.
    if (error.empty()) reply.ok();
    else reply.fail(error);
    struct Pending {
      bridge::EventHub* hub;
      std::string label, error;
    };
    // Owns copies of the texts, because the idle callback runs after this function has returned.
    auto* p = new Pending{&hub_, label, error};
    // An idle source runs on a later turn of the main loop, after the reply above has been issued.
    // The event is sent to the requested label in both outcomes, as "window-created" or as
    // "window-error" with the message.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer d) -> gboolean {
          auto* p = static_cast<Pending*>(d);
          if (p->error.empty()) p->hub->emit_to(p->label, "window-created", nullptr);
          else p->hub->emit_to(p->label, "window-error", p->error);
          // Removing the source makes GLib call the destroy function below, which frees the
          // Pending object.
          return G_SOURCE_REMOVE;
        },
        p, +[](gpointer d) { delete static_cast<Pending*>(d); });
  });
}

void BridgeHost::register_tray() {
  auto& d = *dispatcher_;
  // Searches the app's current trays on each call, so the result reflects the icons that exist at
  // that moment. The pointer returned is meant for immediate use and isn't stored.
  auto find_tray = [this](const std::string& id) -> ShellTray* {
    for (const auto& t : app_.trays())
      if (t->id() == id) return t.get();
    return nullptr;
  };
  auto tray_arg = [find_tray](CallContext& call, const Args& args) -> ShellTray& {
    // The range keeps the number within 32 bits before the cast and excludes 0.
    auto rid = static_cast<bridge::ResourceId>(args.integer("rid", 1, UINT32_MAX));
    auto res = call.resources.use<TrayResource>(rid, "a tray icon");
    // The handle can still be valid while its icon no longer exists; that case is reported as not
    // found.
    ShellTray* tray = find_tray(res->id);
    if (!tray) throw CommandError("Tray icon " + res->id + " not found");
    return *tray;
  };
  d.add_sync("tray.get_by_id", [find_tray](CallContext& call, const Args& args) -> Json {
    args.only({"id"});
    const auto& id = args.string("id");
    // An unknown id is answered with null, not with an error, so a page can use this command to
    // test whether an icon exists.
    if (!find_tray(id)) return nullptr;
    // Each successful call adds another resource to the caller's table, even for an id that was
    // asked for before.
    return call.resources.add(std::make_shared<TrayResource>(id));
  });
  d.add_sync("tray.set_icon", [this, tray_arg](CallContext& call, const Args& args) -> Json {
    args.only({"rid", "icon"});
    ShellTray& tray = tray_arg(call, args);
    if (auto icon = args.optional_integer("icon", 1, UINT32_MAX)) {
      auto image = bridge::image_resource(call.resources, static_cast<bridge::ResourceId>(*icon));
      tray.set_image(image->width(), image->height(), image->rgba());
    } else {
      // No image: back to the program's own icon.
      const auto& own = app_.context().default_icon;
      tray.set_image(own.width, own.height, std::vector<std::uint8_t>(own.rgba.begin(), own.rgba.end()));
    }
    return nullptr;
  });
  d.add_sync("tray.set_tooltip", [tray_arg](CallContext& call, const Args& args) -> Json {
    args.only({"rid", "tooltip"});
    ShellTray& tray = tray_arg(call, args);
    // Leaving the tooltip out clears it, as the empty string is set instead.
    tray.set_tooltip(args.optional_string("tooltip").value_or(""));
    return nullptr;
  });
}

void BridgeHost::register_notification() {
  // Keeps the outcome of starting libnotify, which needs a program name. The three commands below
  // and the destructor go by this flag, and it isn't tried again later.
  notify_ready_ = notify_init(app_.context().config.product_name.c_str());
  auto& d = *dispatcher_;
  d.add_sync("notification.is_permission_granted", [this](CallContext&, const Args& args) -> Json {
    args.only({});
    return notify_ready_;
  });
  d.add_sync("notification.request_permission", [this](CallContext&, const Args& args) -> Json {
    args.only({});
    // The user is not asked: the answer depends solely on whether libnotify could be started.
    return notify_ready_ ? "granted" : "denied";
  });
  d.add_sync("notification.notify", [this](CallContext&, const Args& args) -> Json {
    // The options of a web notification; those without a desktop counterpart are accepted and unused.
    args.only({"title", "body", "icon", "tag", "silent", "data", "badge", "dir", "lang", "requireInteraction",
               "renotify", "image", "timestamp", "vibrate", "actions"});
    const auto& title = args.string("title");
    const auto body = args.optional_string("body").value_or("");
    if (!notify_ready_) throw CommandError("Notifications are not available");
    // Notification servers read the body as markup; a page's text must stay text.
    char* escaped = g_markup_escape_text(body.c_str(), -1);
    NotifyNotification* n = notify_notification_new(title.c_str(), escaped, nullptr);
    g_free(escaped);
    GErrorHolder e;
    // The result is saved first, so that the notification is released on both the failing and the
    // successful path before the throw.
    const bool shown = notify_notification_show(n, e.out());
    g_object_unref(n);
    if (!shown) throw CommandError(std::string("Could not show the notification: ") + e.message());
    return nullptr;
  });
}

// Creates the updater on first use and then returns the same one. On failure it has already
// answered through `reply` and returns null, so a caller must return without replying again.
// updater_ stays empty in that case, and the next command makes a new attempt.
std::shared_ptr<const updater::Updater> BridgeHost::updater(Reply& reply) {
  if (!updater_) {
    try {
#ifdef TESSARUNE_TEST_HOOKS
      updater_ = test_hooks::make_updater(app_.context());
#else
      // Shared ownership lets worker jobs hold the updater for as long as they run.
      updater_ = std::make_shared<const updater::Updater>(updater::settings_from_context(app_.context()));
#endif
    } catch (const std::exception& e) {
      reply.fail(std::string("The updater is not available: ") + e.what());
    }
  }
  return updater_;
}

namespace {

// Runs `work`, an updater call, on a worker thread. Back on the main loop the page gets the error's
// message, or `answer` makes the reply from the result. An update resource given is marked busy meanwhile.
template <class Work, class Answer>
void answer_off_main(Reply reply, Work work, Answer answer, std::shared_ptr<UpdateResource> busy = nullptr) {
  // Marked before the worker starts, so a command that arrives while the job is pending already
  // finds the update busy.
  if (busy) busy->busy = true;
  // An empty slot that the worker fills and the main loop reads afterwards. It is optional because
  // the result doesn't exist until `work` has returned.
  auto result = std::make_shared<std::optional<std::invoke_result_t<Work&>>>();
  // Wrapped in a shared_ptr because std::function requires a copyable callable, and the reply is
  // moved into this function rather than copied.
  auto shared_reply = std::make_shared<Reply>(std::move(reply));
  BridgeHost::run_off_main([work, result] { result->emplace(work()); },
                           [busy, result, shared_reply, answer] {
                             // Cleared before the reply goes out, so that a page which answers it
                             // at once with the next command isn't told that the update is busy.
                             if (busy) busy->busy = false;
                             auto& r = **result;
                             // A failed updater call is answered here, so `answer` can take the
                             // value from the result without checking for an error.
                             if (!r) return shared_reply->fail(r.error().message);
                             answer(*shared_reply, r);
                           });
}

}  // namespace

void BridgeHost::register_updater() {
  auto& d = *dispatcher_;
  // The update a command names by its one argument, "rid".
  auto update_arg = [](CallContext& call, const Json& json) {
    // Shared start of the commands that work on a known update. It throws if the resource is busy,
    // so they don't begin a second job on it.
    Args args(call.command, json);
    args.only({"rid"});
    auto rid = static_cast<bridge::ResourceId>(args.integer("rid", 1, UINT32_MAX));
    auto res = call.resources.use<UpdateResource>(rid, "an update");
    if (res->busy) throw CommandError("The update is busy");
    return res;
  };
  auto reply_null = [](Reply& reply, const auto&) { reply.ok(nullptr); };

  d.add("updater.check", [this](CallContext& call, const Json& json, Reply reply) {
    // Checks that no arguments were given; the temporary isn't needed beyond that.
    Args(call.command, json).only({});
    auto u = updater(reply);
    if (!u) return;
    answer_off_main(
        std::move(reply), [u] { return u->check(); },
        [](Reply& reply, updater::Result<std::optional<updater::Update>>& r) {
          // The check succeeded but found no update; the page gets null, which differs from a
          // failed reply.
          if (!r.value()) return reply.ok(nullptr);
          // The page that asked may have navigated or closed meanwhile: then the answer goes nowhere.
          bridge::ResourceTable* table = reply.page_resources();
          if (!table) return;
          const updater::Update& up = *r.value();
          // The rid of 0 is a placeholder until the resource has been added below. Zero lies
          // outside the range that update_arg accepts.
          Json value{{"rid", 0},
                     {"currentVersion", up.current_version},
                     {"version", up.version},
                     {"date", up.pub_date ? Json(*up.pub_date) : Json(nullptr)},
                     {"body", up.notes},
                     {"rawJson", up.raw_json}};
          try {
            // Adding to the table can throw. This callback runs from the main loop, after the
            // command handler has returned, so the exception is turned into a failed reply here.
            value["rid"] = table->add(std::make_shared<UpdateResource>(up));
          } catch (const CommandError& e) {
            return reply.fail(e.what());
          }
          reply.ok(value);
        });
  });

  d.add("updater.download", [this, update_arg](CallContext& call, const Json& json, Reply reply) {
    auto res = update_arg(call, json);
    auto u = updater(reply);
    if (!u) return;
    // The worker gets its own copy of the description and doesn't read the page's resource from
    // another thread.
    updater::Update update = res->update;
    answer_off_main(
        std::move(reply), [u, update] { return u->download(update); },
        [res](Reply& reply, updater::Result<updater::VerifiedDownload>& r) {
          // Stored on the main loop for a later updater.install. A download that fails doesn't
          // reach this line, so an earlier finished one stays in place.
          res->download = std::make_shared<updater::VerifiedDownload>(std::move(r).value());
          reply.ok(nullptr);
        },
        res);
  });

  d.add("updater.install", [this, update_arg, reply_null](CallContext& call, const Json& json, Reply reply) {
    auto res = update_arg(call, json);
    // updater.install depends on a preceding updater.download for the same resource; without one
    // it fails here, before any job is started.
    if (!res->download) return reply.fail("The update has not been downloaded");
    auto u = updater(reply);
    if (!u) return;
    // Taken out of the resource only after the updater is known to be available, so that failing
    // to create it doesn't cost the page its download. From here on a further install needs a new
    // download, whether this one succeeds or not.
    auto download = std::move(res->download);
    answer_off_main(
        std::move(reply), [u, download] { return u->install(std::move(*download)); }, reply_null, res);
  });

  d.add("updater.download_and_install",
        [this, update_arg, reply_null](CallContext& call, const Json& json, Reply reply) {
          auto res = update_arg(call, json);
          auto u = updater(reply);
          if (!u) return;
          // Both steps run in one worker job from a copy of the description, so a download stored
          // earlier in the resource is neither used nor replaced.
          updater::Update update = res->update;
          answer_off_main(
              std::move(reply), [u, update] { return u->download_and_install(update); }, reply_null, res);
        });
}

}  // namespace tessarune::platform::gtk
