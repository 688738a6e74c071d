// GtkApplication, windows with their web views, and the local-origin scheme.
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <libsoup/soup.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "context/permissions/local_origin.hpp"
#include "context/permissions/permission_authority.hpp"
#include "platform/gtk/bridge_host.hpp"
#include "platform/gtk/gtk_internal.hpp"

namespace tessarune::platform::gtk {

namespace {

// Runs the GTK side of the program, from the builder that collects handlers and settings to the
// end of the process. GtkApp::run enters the main loop, and the first activation makes the web
// context, the bridge and the configured windows, in that order. Signal trampolines carry widget
// and view events to GtkApp, which passes window events to the window handlers and then to the run
// handler. Windows live in windows_, keyed by label, until their widget is destroyed. Pages of the
// local scheme come from the context's file table. run() does not return: it ends the process
// itself.
std::string join_path(const char* base, const std::string& leaf) { return std::string(base) + "/" + leaf; }

// Private data of the program lives in folders only the user can read.
bool make_private_dir(const std::string& path) {
  // The mode given here applies only to folders this call creates; an existing one keeps its own,
  // so the chmod below is what narrows it.
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return false;
  return chmod(path.c_str(), 0700) == 0;
}

// Scheme handler that init_web_context registers, with the GtkApp as its data. A request without a
// path is served as "/"; a missing file table and an unknown path both end in the same not-found
// error.
void serve_local_origin(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<GtkApp*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const context::FileTable* files = app->context().files;
  std::optional<context::Served> served;
  if (files) served = files->serve(path ? path : "/");
  if (!served) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not in the embedded web client");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The engine may read the stream after this function has returned, so the body moves to the heap
  // and the GBytes owns it: the free function deletes the vector with the last reference, and the
  // bytes are not copied.
  auto* body = new std::vector<std::uint8_t>(std::move(served->body));
  const gsize size = body->size();
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), size, [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(size));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Pages read the type from the headers too; the response's own type does not reach them.
  soup_message_headers_append(headers, "Content-Type", served->content_type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  // A framed page of another origin gets no camera or microphone, whatever `allow` its frame carries.
  soup_message_headers_append(headers, "Permissions-Policy", context::kLocalPermissionsPolicy.data());
  // The response takes ownership of the headers, so they are not freed here, unlike the three
  // objects released below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Lives on the stack of on_delete or on_page_close while the handlers run. Once a handler has
// refused, a later one cannot take that back, and the flag is read after the last of them.
struct ShellCloseRequest : CloseRequest {
  bool refused = false;
  void prevent_close() override { refused = true; }
};

struct ShellExitRequest : ExitRequest {
  bool vetoed = false;
  void prevent_exit() override { vetoed = true; }
};

// Asks the X server for its current time, which needs a realised window. Without one, or on a
// display other than X11, it falls back to GDK_CURRENT_TIME.
guint32 server_time(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk && GDK_IS_X11_WINDOW(gdk)) return gdk_x11_get_server_time(gdk);
  return GDK_CURRENT_TIME;
}

// Calls need the camera and microphone, and peer connections. A build that lacks one of these settings skips it; one
// built without WebRTC may have the setting and still no peer connections, which the web client finds out itself.
void enable_call_media(WebKitWebView* view) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  GObjectClass* klass = G_OBJECT_GET_CLASS(settings);
  for (const char* name : {"enable-media-stream", "enable-webrtc"}) {
    // Setting a property the object does not have makes GLib log a warning, so the class is asked
    // first. Going by name also lets this compile against WebKit headers without the setting.
    if (g_object_class_find_property(klass, name)) g_object_set(settings, name, TRUE, nullptr);
  }
#ifdef TESSARUNE_TEST_HOOKS
  // The test program's pages capture from WebKit's mock camera and microphone, so a granted request gets a stream.
  if (g_object_class_find_property(klass, "enable-mock-capture-devices"))
    g_object_set(settings, "enable-mock-capture-devices", TRUE, nullptr);
#endif
}

// What the local origin's Permissions-Policy asks, for this engine, which reads only frames' `allow`: a frame
// under a page of the local origin whose own origin, or an ancestor's, is another one gets no camera or
// microphone. Runs in every frame (about:blank ones too) before the frame's scripts, and cannot be undone.
constexpr const char* kFramedCaptureGuard = R"js((() => {
  if (window === window.top || typeof MediaDevices !== 'function') return;
  const ancestors = Array.from(location.ancestorOrigins || []);
  if (ancestors[ancestors.length - 1] !== '@LOCAL@') return;
  if ([self.origin, ...ancestors].every((o) => o === '@LOCAL@')) return;
  const refuse = () => Promise.reject(new DOMException('camera and microphone stay with the page\'s own origin', 'NotAllowedError'));
  Object.defineProperty(MediaDevices.prototype, 'getUserMedia', {value: refuse, writable: false, configurable: false});
})();)js";

// Fills in the local origin for the two @LOCAL@ marks in the script and adds it to every frame at
// document start. The 7 is the length of the mark. The loop ends when no mark is left, so the
// origin itself must not contain one.
void add_framed_capture_guard(WebKitUserContentManager* content) {
  std::string source = kFramedCaptureGuard;
  const std::string local(context::kLocalOrigin);
  for (size_t at; (at = source.find("@LOCAL@")) != std::string::npos;) source.replace(at, 7, local);
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager holds its own reference to the script.
  webkit_user_script_unref(script);
}

Error gone(const std::string& label) { return Error{"window " + label + " no longer exists"}; }

}  // namespace

// Takes no reference on the widgets. GTK owns them, and on_destroy nulls both pointers while the
// destroy signal is still running.
GtkShellWindow::GtkShellWindow(GtkApp& app, std::string label, GtkWindow* window, WebKitWebView* view)
    : app_(app), label_(std::move(label)), window_(window), view_(view) {}

bool GtkShellWindow::is_visible() const { return window_ && gtk_widget_get_visible(GTK_WIDGET(window_)); }

// A GdkWindow exists only once the widget is realised; before that the window counts as not
// minimized.
bool GtkShellWindow::is_minimized() const {
  GdkWindow* gdk = window_ ? gtk_widget_get_window(GTK_WIDGET(window_)) : nullptr;
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED);
}

Result<> GtkShellWindow::unminimize() {
  if (!window_) return gone(label_);
  gtk_window_deiconify(window_);
  return {};
}

Result<> GtkShellWindow::show() {
  if (!window_) return gone(label_);
  gtk_widget_show(GTK_WIDGET(window_));
  return {};
}

Result<> GtkShellWindow::set_focus() {
  if (!window_) return gone(label_);
  // Presenting a hidden window would also show it, so the call fails instead and the caller has to
  // call show() first.
  if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return Error{"window " + label_ + " is hidden"};
  // A real timestamp: window managers refuse focus requests stamped "now" (0).
  gtk_window_present_with_time(window_, server_time(window_));
  return {};
}

// Called when a load commits. The address is copied because the view's own string changes with the
// next load; with no view or no address it becomes empty.
void GtkShellWindow::page_committed() {
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  committed_uri_ = uri ? uri : "";
}

Result<> GtkShellWindow::hide() {
  if (!window_) return gone(label_);
  gtk_widget_hide(GTK_WIDGET(window_));
  return {};
}

GtkApp::GtkApp(BuilderSettings settings, std::unique_ptr<const context::AppContext> context, GtkApplication* app)
    : settings_(std::move(settings)), context_(std::move(context)), app_(app) {}

// app_ is the reference that build() got from gtk_application_new and handed over to this object.
// The bridge goes first, while the application and the windows it refers to still exist.
GtkApp::~GtkApp() {
  bridge_.reset();
  g_object_unref(app_);
}

// Useful only once g_application_run has registered the application; null when there is no session
// bus connection.
GDBusConnection* GtkApp::bus() const { return g_application_get_dbus_connection(G_APPLICATION(app_)); }

// The map's std::less<> lets find take the string_view without building a string. The pointer is
// borrowed and ends with the window, so look it up again after anything that may close it.
Window* GtkApp::get_window(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool GtkApp::any_window_visible() const {
  for (const auto& [label, w] : windows_) {
    if (on_screen(*w)) return true;
  }
  return false;
}

// Has to run before the first create_window, which refuses to work without web_context_. A folder
// that cannot be made private is only reported, and startup goes on.
void GtkApp::init_web_context() {
  const auto& cfg = context_->config;
  const std::string data_dir = join_path(g_get_user_data_dir(), cfg.identifier);
  const std::string cache_dir = join_path(g_get_user_cache_dir(), cfg.identifier);
  if (!make_private_dir(data_dir) || !make_private_dir(cache_dir)) {
    std::fprintf(stderr, "tessarune: cannot make the private data folder %s\n", data_dir.c_str());
  }
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  web_context_.reset(webkit_web_context_new_with_website_data_manager(manager.get()));

  // The literal behind the view is NUL-terminated.
  const char* scheme = context::kLocalScheme.data();
  // The handler gets this object as a bare pointer with no destroy notice, so the GtkApp has to
  // outlive the requests of this context.
  webkit_web_context_register_uri_scheme(web_context_.get(), scheme, serve_local_origin, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_.get());
  // A secure scheme is not treated as mixed content, and a CORS-enabled one can be the target of
  // cross-origin requests.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);

#if TESSARUNE_DEV_BUILD
  // Development builds trust the one certificate made for the development host and its file store, nothing more.
  if (cfg.dev_build && !cfg.dev_cert_pem.empty() && !cfg.dev_host.empty()) {
    GErrorHolder error;
    GObjectPtr<GTlsCertificate> cert(g_tls_certificate_new_from_pem(cfg.dev_cert_pem.c_str(), -1, error.out()));
    if (cert) {
      webkit_web_context_allow_tls_certificate_for_host(web_context_.get(), cert.get(), cfg.dev_host.c_str());
      // The engine keeps certificate exceptions per host, so a store on a host of its own needs a
      // second one; an empty or equal name adds nothing.
      if (!cfg.dev_store_host.empty() && cfg.dev_store_host != cfg.dev_host) {
        webkit_web_context_allow_tls_certificate_for_host(web_context_.get(), cert.get(), cfg.dev_store_host.c_str());
      }
    } else {
      std::fprintf(stderr, "tessarune: development certificate unreadable: %s\n", error.message());
    }
  }
#endif
}

// Builds the view, files the window under its label, connects the signals, prepares the view and
// only then loads and shows it. An empty label, a label in use, or a call before start() has made
// the web context returns an error with nothing created. The returned pointer is borrowed:
// on_destroy frees the window.
Result<Window*> GtkApp::create_window(const WindowSpec& spec) {
  if (spec.label.empty()) return Error{"a window needs a label"};
  if (windows_.count(spec.label)) return Error{"a window labelled " + spec.label + " already exists"};
  if (!web_context_) return Error{"the application is not running yet"};

  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // Both properties can be set only at construction, and WebKit's short constructors take one or
  // the other, so the view is built by property. It starts with a floating reference, which
  // gtk_container_add below takes over for the window.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                            "user-content-manager", content.get(), nullptr));
#ifdef TESSARUNE_TEST_HOOKS
  test_hooks::on_view_created(view);
#endif
  GtkWidget* window = gtk_application_window_new(app_);
  gtk_window_set_title(GTK_WINDOW(window), spec.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), int(spec.width), int(spec.height));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  auto shell_window = std::make_unique<GtkShellWindow>(*this, spec.label, GTK_WINDOW(window), view);
  // The object stays at this address when its unique_ptr moves into the map, so w can serve as the
  // data of the signals below. on_destroy uses the same address to disconnect them.
  GtkShellWindow* w = shell_window.get();
  windows_.emplace(spec.label, std::move(shell_window));
  g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
                     auto* w = static_cast<GtkShellWindow*>(d);
                     return w->app().on_delete(*w);
                   }),
                   w);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer d) {
                     auto* w = static_cast<GtkShellWindow*>(d);
                     w->app().on_destroy(*w);
                   }),
                   w);
  g_signal_connect(window, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
                     auto* w = static_cast<GtkShellWindow*>(d);
                     w->app().on_focus(*w, true);
                     // FALSE lets GTK's own focus handling run as well; TRUE would stop it.
                     return FALSE;
                   }),
                   w);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer d) -> gboolean {
                     auto* w = static_cast<GtkShellWindow*>(d);
                     w->app().on_focus(*w, false);
                     return FALSE;
                   }),
                   w);
  // The page's own window.close(): the same request as the user's close, which the handlers may refuse.
  g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer d) {
                     auto* w = static_cast<GtkShellWindow*>(d);
                     w->app().on_page_close(*w);
                   }),
                   w);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer d) {
                     auto* w = static_cast<GtkShellWindow*>(d);
                     w->app().on_load_changed(*w, e);
                   }),
                   w);

  g_signal_connect(view, "permission-request",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPermissionRequest* request, gpointer d) -> gboolean {
                     auto* w = static_cast<GtkShellWindow*>(d);
                     return w->app().on_permission_request(*w, request);
                   }),
                   w);
  // Everything from here to the load must come before it: a script meant for document start does
  // not run in a document that has already started, and the bridge would miss the page's first
  // calls.
  enable_call_media(view);
  add_framed_capture_guard(content.get());

  if (bridge_) bridge_->attach(*w, content.get());
  for (auto& handler : settings_.web_view_handlers) handler(WebViewInfo{spec.label, view});
  webkit_web_view_load_uri(view, spec.url.c_str());
  gtk_widget_show_all(window);
  return static_cast<Window*>(w);
}

// TRUE stops GTK's default answer to delete-event, which is to destroy the window. With FALSE the
// window is destroyed and on_destroy follows.
gboolean GtkApp::on_delete(GtkShellWindow& window) {
  ShellCloseRequest request;
  send_window_event(window, WindowEvent{WindowEventKind::CloseRequested, &request});
  return request.refused;
}

// WebKit only signals the page's wish to close, so the window is destroyed here.
// gtk_widget_destroy raises no delete-event, so the handlers are asked once. on_destroy runs
// inside that call and frees the window, which must not be touched afterwards.
void GtkApp::on_page_close(GtkShellWindow& window) {
  ShellCloseRequest request;
  send_window_event(window, WindowEvent{WindowEventKind::CloseRequested, &request, true});
  if (!request.refused) gtk_widget_destroy(GTK_WIDGET(window.gtk_window()));
}

// The order matters. The handlers and the bridge still see a window with its widgets and its entry
// in windows_; then the signals are cut, while the widget pointers are still there to name the
// senders; the erase comes last because it frees the window itself.
void GtkApp::on_destroy(GtkShellWindow& window) {
  send_window_event(window, WindowEvent{WindowEventKind::Destroyed});
  if (bridge_) bridge_->detach(window);
  // The widgets may still signal while they are torn down; this object goes now.
  g_signal_handlers_disconnect_by_data(window.gtk_window(), &window);
  g_signal_handlers_disconnect_by_data(window.web_view(), &window);
  window.forget_widgets();
  auto it = windows_.find(window.label());
  if (it != windows_.end() && it->second.get() == &window) windows_.erase(it);
}

void GtkApp::on_focus(GtkShellWindow& window, bool in) {
  send_window_event(window, WindowEvent{in ? WindowEventKind::Focused : WindowEventKind::Unfocused});
}

void GtkApp::on_load_changed(GtkShellWindow& window, WebKitLoadEvent event) {
  if (event == WEBKIT_LOAD_COMMITTED) {
    // The address is stored before the bridge hears of the commit, so the bridge can already read
    // the new page's address from the window.
    window.page_committed();
    if (bridge_) bridge_->page_committed(window);
  }
  if (event != WEBKIT_LOAD_FINISHED) return;
  // WebKit also reports a failed load as finished, so the count covers failed loads too.
  window.count_load();
#ifdef TESSARUNE_TEST_HOOKS
  test_hooks::on_load_finished(window);
#endif
}

gboolean GtkApp::on_permission_request(GtkShellWindow& window, WebKitPermissionRequest* request) {
  // The camera, the microphone and the names of the devices: only the main and meeting windows on the product's pages.
  // Other kinds of request keep WebKit's own answer.
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) && !WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request))
    return FALSE;
  // The page that asks is the one on show, not one still being loaded.
  if (permissions_ && permissions_->may_capture_media(window.label(), window.committed_uri()))
    webkit_permission_request_allow(request);
  else
    webkit_permission_request_deny(request);
  return TRUE;
}

// Tells the window handlers in the order they were registered, then the run handler. The run event
// carries just the label, so a close can be refused by a window handler but not through the run
// event.
void GtkApp::send_window_event(GtkShellWindow& window, const WindowEvent& event) {
  for (auto& handler : settings_.window_handlers) handler(window, event);
  RunEvent run{RunEventKind::WindowEvent};
  run.label = window.label();
  send_run_event(run);
}

void GtkApp::send_run_event(const RunEvent& event) {
  if (run_handler_) run_handler_(*this, event);
}

// The first status wins: exit(3) followed by exit(0) ends the process with 3. This only stops the
// main loop; run() then does the closing down and ends the process.
void GtkApp::exit(int status) {
  if (!exit_status_) exit_status_ = status;
  g_application_quit(G_APPLICATION(app_));
}

// Unlike exit(), this can be vetoed. The request lives on the stack, so the run handler has to
// decide before it returns and must not keep the pointer.
void GtkApp::request_exit(int status) {
  ShellExitRequest request;
  RunEvent event{RunEventKind::ExitRequested};
  event.exit = &request;
  event.exit_code = status;
  send_run_event(event);
  if (!request.vetoed) exit(status);
}

Result<std::shared_ptr<MenuItem>> GtkApp::create_menu_item(std::string id, std::string text, bool enabled,
                                                           std::optional<std::string> accelerator) {
  if (id.empty()) return Error{"a menu item needs an id"};
  if (!g_utf8_validate(text.c_str(), -1, nullptr)) return Error{"menu item text is not UTF-8"};
  if (accelerator) {
    guint key = 0;
    GdkModifierType mods{};
    gtk_accelerator_parse(accelerator->c_str(), &key, &mods);
    // gtk_accelerator_parse has no error result; it reports failure as key 0. "<Control>q" yields
    // the key q with the Control modifier and passes, while text that names no key is refused.
    if (key == 0) return Error{"invalid accelerator " + *accelerator};
  }
  return std::shared_ptr<MenuItem>(
      std::make_shared<ShellMenuItem>(std::move(id), std::move(text), enabled, std::move(accelerator)));
}

Result<std::shared_ptr<Menu>> GtkApp::create_menu(std::vector<std::shared_ptr<MenuItem>> items) {
  for (const auto& item : items) {
    // A null item fails this check too, since dynamic_cast of a null pointer gives null.
    if (!dynamic_cast<ShellMenuItem*>(item.get())) return Error{"a menu takes items of this platform only"};
  }
  return std::shared_ptr<Menu>(std::make_shared<ShellMenu>(std::move(items)));
}

Result<std::shared_ptr<TrayIcon>> GtkApp::build_tray_icon(TrayIconSpec spec) {
  // Four bytes per pixel, with no padding between rows: a 22 by 22 icon needs exactly 1936 bytes.
  // The first factor is a size_t, so the whole product is computed at that width. An empty image
  // is refused as well.
  if (spec.icon_width == 0 || spec.icon_height == 0 ||
      spec.icon_rgba.size() != std::size_t{spec.icon_width} * spec.icon_height * 4) {
    return Error{"tray icon image is not RGBA of its size"};
  }
  for (const auto& t : trays_) {
    if (t->id() == spec.id) return Error{"a tray icon with id " + spec.id + " already exists"};
  }
  std::string why;
  // The spec goes in by reference because the fallback below still needs it when this returns
  // null; only that second call may move it away.
  std::shared_ptr<ShellTray> tray = make_status_notifier_tray(*this, spec, why);
  if (!tray) {
    std::fprintf(stderr, "tessarune: no status notifier (%s); using a status icon\n", why.c_str());
    tray = make_status_icon_tray(*this, std::move(spec));
  }
  // The list shares ownership, so the icon stays even if the caller drops its pointer, until run()
  // clears the list.
  trays_.push_back(tray);
  return std::shared_ptr<TrayIcon>(tray);
}

// Runs once, on the first activation. The web context and the bridge come before the windows
// because create_window needs the one and attaches the other. The setup hook comes after them, so
// it can find the configured windows by label, and Ready is sent last.
void GtkApp::start() {
  // GTK derives a capitalised class from the program name while it starts; windows take it when realised.
  gdk_set_program_class(context_->config.identifier.c_str());
  init_web_context();
#ifdef TESSARUNE_TEST_HOOKS
  permissions_ = test_hooks::permissions(*context_);
#else
  permissions_ = context_->permissions;
#endif
  bridge_ = std::make_unique<BridgeHost>(*this, settings_.facilities);
#ifdef TESSARUNE_TEST_HOOKS
  test_hooks::install(*this);
#endif
  for (const auto& entry : context_->config.windows) {
    WindowSpec spec{entry.label, entry.title, entry.url.text, entry.width, entry.height};
#ifdef TESSARUNE_TEST_HOOKS
    if (entry.label == "main" && test_hooks::main_url_override()) spec.url = test_hooks::main_url_override();
#endif
    auto created = create_window(spec);
    if (!created) fatal("Failed to setup app: " + created.error().message);
  }
  if (settings_.setup) {
    Result<> r = settings_.setup(*this);
    if (!r) fatal("Failed to setup app: error encountered during setup hook: " + r.error().message);
  }
  // on_activate reads this to tell the first launch from a later one, and run() to tell whether
  // this process became the running instance.
  started_ = true;
  send_run_event(RunEvent{RunEventKind::Ready});
}

// GApplication delivers activate to the one primary instance, both for its own launch and for
// later launches of the same identifier.
void GtkApp::on_activate() {
  if (!started_) {
    // Tray programs live on with no window shown.
    g_application_hold(G_APPLICATION(app_));
    start();
    return;
  }
  // Another launch of the program handed over to this one.
  RunEvent event{RunEventKind::Reopen};
  event.has_visible_windows = any_window_visible();
  send_run_event(event);
}

void GtkApp::run(RunEventHandler handler) {
  run_handler_ = std::move(handler);
  g_signal_connect(app_, "activate", G_CALLBACK(+[](GApplication*, gpointer d) {
                     static_cast<GtkApp*>(d)->on_activate();
                   }),
                   this);
  auto on_signal = +[](gpointer d) -> gboolean {
    static_cast<GtkApp*>(d)->request_exit(0);
    // Keeps the signal source, so that after a vetoed request a second SIGINT or SIGTERM is still
    // heard. GLib calls this from the main loop and not inside the signal handler, so ordinary
    // code may run here.
    return G_SOURCE_CONTINUE;
  };
  g_unix_signal_add(SIGINT, on_signal, this);
  g_unix_signal_add(SIGTERM, on_signal, this);

  // No arguments are passed, so GApplication does not interpret the command line.
  const int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
  if (!started_) {
    // A second launch: the running instance got the activation; this process is done.
    std::fflush(stdout);
    std::exit(status);
  }
  send_run_event(RunEvent{RunEventKind::Exit});
  // Closing the views lets the web engine write its storage before the process ends.
  std::vector<GtkWidget*> open;
  for (const auto& [label, w] : windows_) {
    if (w->gtk_window()) open.push_back(GTK_WIDGET(w->gtk_window()));
  }
  for (GtkWidget* widget : open) gtk_widget_destroy(widget);
  // Not earlier: the destroy calls above still go through on_destroy, which detaches each window
  // from the bridge.
  bridge_.reset();
  trays_.clear();
  std::fflush(stdout);
  // A status given to exit() takes precedence; without one, the main loop's own status is used.
  std::exit(exit_status_.value_or(status));
}

namespace {

// Collects settings until build() moves them into the GtkApp, so a builder is good for one
// successful build. The checks in build() come before the move, so a failed one leaves the
// settings in place.
class GtkBuilder : public Builder {
 public:
  void register_facility(Facility facility) override { settings_.facilities.push_back(std::move(facility)); }
  void set_setup(SetupHandler handler) override { settings_.setup = std::move(handler); }
  void on_window_event(WindowEventHandler handler) override {
    settings_.window_handlers.push_back(std::move(handler));
  }
  void on_web_view_created(WebViewCreatedHandler handler) override {
    settings_.web_view_handlers.push_back(std::move(handler));
  }
  Result<std::unique_ptr<App>> build(std::unique_ptr<const context::AppContext> context) override {
    if (!context) return Error{"no application context"};
    const std::string& id = context->config.identifier;
    // gtk_application_new would only log a critical message and return null for an invalid id.
    // GLib wants at least one dot in it, so a bare word is refused here with a proper error.
    if (!g_application_id_is_valid(id.c_str())) return Error{"invalid application identifier \"" + id + "\""};
    if (context->config.windows.empty()) return Error{"the configuration has no window"};
    GtkApplication* app = gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    g_set_application_name(context->config.product_name.c_str());
    // Launchers tie windows to the installed desktop entry by the window class (StartupWMClass there): the
    // identifier, as both parts of WM_CLASS; this is the first part, start() sets the second.
    g_set_prgname(id.c_str());
    return std::unique_ptr<App>(std::make_unique<GtkApp>(std::move(settings_), std::move(context), app));
  }

 private:
  BuilderSettings settings_;
};

}  // namespace

std::unique_ptr<Builder> make_builder() { return std::make_unique<GtkBuilder>(); }

}  // namespace tessarune::platform::gtk
