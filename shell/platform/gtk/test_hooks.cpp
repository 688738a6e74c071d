// Hooks of the test build only: the GUI tests drive and observe the program over D-Bus.
// The shipping program is built without this file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "context/permissions/permission_authority.hpp"
#include "platform/gtk/gtk_internal.hpp"
#include "updater/updater.hpp"

#ifndef TESSARUNE_TEST_HOOKS
#error "test hooks belong to the test build only"
#endif

namespace tessarune::platform::gtk::test_hooks {

namespace {

// The object path and the XML are what a test client must use. GDBus checks incoming calls against
// this XML, so an argument list here has to agree with the format strings in on_method.
constexpr const char* kPath = "/com/tessarune/TestHooks";
constexpr const char* kXml = R"xml(<node>
 <interface name="com.tessarune.TestHooks">
  <method name="OpenWindow">
   <arg name="label" type="s" direction="in"/><arg name="title" type="s" direction="in"/>
   <arg name="url" type="s" direction="in"/>
  </method>
  <method name="WindowState">
   <arg name="label" type="s" direction="in"/>
   <arg name="exists" type="b" direction="out"/><arg name="visible" type="b" direction="out"/>
   <arg name="width" type="i" direction="out"/><arg name="height" type="i" direction="out"/>
   <arg name="loads" type="u" direction="out"/><arg name="title" type="s" direction="out"/>
   <arg name="uri" type="s" direction="out"/>
  </method>
  <method name="Labels"><arg name="labels" type="as" direction="out"/></method>
  <method name="Eval">
   <arg name="label" type="s" direction="in"/><arg name="script" type="s" direction="in"/>
   <arg name="json" type="s" direction="out"/>
  </method>
  <method name="TrayKind"><arg name="kind" type="s" direction="out"/></method>
 </interface>
</node>)xml";

// The object is registered without user data, so on_method reaches the program through this
// pointer. install sets it before registering, and no call can find it null.
GtkApp* g_app = nullptr;

// Like the other return functions of GDBus, this one takes over the invocation. Each call must
// therefore be answered exactly once, and a branch that has failed must return at once.
void fail(GDBusMethodInvocation* invocation, const std::string& message) {
  g_dbus_method_invocation_return_dbus_error(invocation, "com.tessarune.TestHooks.Error", message.c_str());
}

// Sends the delayed answer to Eval. The invocation travelled here as the user data and is still
// unanswered, so both paths must reply.
void on_eval_done(GObject* source, GAsyncResult* result, gpointer data) {
  auto* invocation = static_cast<GDBusMethodInvocation*>(data);
  GErrorHolder error;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out());
  // Null means the script threw, its promise was rejected or the call itself failed. The caller
  // gets the text as a D-Bus error.
  if (!value) {
    fail(invocation, error.message());
    return;
  }
  // A result that has no JSON form yields no string; the reply is then the bare word undefined,
  // which is itself not JSON.
  char* json = jsc_value_to_json(value, 0);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", json ? json : "undefined"));
  g_free(json);
  g_object_unref(value);
}

// Answers all calls on the interface. GDBus has already matched the arguments with the XML, so
// each g_variant_get can rely on its types. The last branch catches a method that is declared in
// the XML but not handled here.
void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
               GDBusMethodInvocation* invocation, gpointer) {
  const std::string m = method;
  if (m == "OpenWindow") {
    const char *label, *title, *url;
    // With "&s" the pointers lead into params and are not freed here; they are valid only while
    // this call runs.
    g_variant_get(params, "(&s&s&s)", &label, &title, &url);
    auto created = g_app->create_window(WindowSpec{label, title, url, 800, 600});
    if (!created) return fail(invocation, created.error().message);
    // OpenWindow declares no out arguments, so a null value, sent as an empty tuple, is the right
    // reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (m == "WindowState") {
    const char* label;
    g_variant_get(params, "(&s)", &label);
    auto it = g_app->windows().find(std::string_view(label));
    // A missing window is an answer here, not an error: exists is false and the rest is zero or
    // empty. A test can thus poll until a window appears or goes. An entry whose GTK window is
    // gone counts as missing too.
    if (it == g_app->windows().end() || !it->second->gtk_window()) {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(bbiiuss)", FALSE, FALSE, 0, 0, 0u, "", ""));
      return;
    }
    GtkShellWindow& w = *it->second;
    int width = 0, height = 0;
    gtk_window_get_size(w.gtk_window(), &width, &height);
    const char* uri = webkit_web_view_get_uri(w.web_view());
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(bbiiuss)", TRUE, gboolean(w.is_visible()), width, height, w.load_count(),
                                  gtk_window_get_title(w.gtk_window()), uri ? uri : ""));
  } else if (m == "Labels") {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("as"));
    for (const auto& [label, w] : g_app->windows()) g_variant_builder_add(&b, "s", label.c_str());
    // g_variant_new ends the builder and takes its contents, so there is nothing to clear
    // afterwards. Without windows the reply is an empty array.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &b));
  } else if (m == "Eval") {
    const char *label, *script;
    g_variant_get(params, "(&s&s)", &label, &script);
    auto it = g_app->windows().find(std::string_view(label));
    // Unlike WindowState, a missing window is an error here, because there is no page to run the
    // script in.
    if (it == g_app->windows().end() || !it->second->web_view()) return fail(invocation, "no such window");
    // The script is a function body; a promise it returns is awaited.
    webkit_web_view_call_async_javascript_function(it->second->web_view(), script, -1, nullptr, nullptr, nullptr,
                                                   nullptr, on_eval_done, invocation);
  } else if (m == "TrayKind") {
    // Reports the first tray only: "none" without a tray, otherwise the word its kind() gives,
    // which shows whether the status-notifier or the status-icon variant was chosen.
    const char* kind = g_app->trays().empty() ? "none" : g_app->trays().front()->kind();
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", kind));
  } else {
    fail(invocation, "unknown method");
  }
}

}  // namespace

// This address is fixed when the program is compiled, while the updater and permission overrides
// below are read from the environment at run time.
const char* main_url_override() { return TESSARUNE_TEST_START_URL; }

// The parsed node is kept for the life of the process because the registration refers to its
// interface. Without a session bus nothing is exported and the program runs on. The two null
// entries of the table are the property handlers; the interface has no properties.
void install(GtkApp& app) {
  g_app = &app;
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kXml, nullptr);
  static const GDBusInterfaceVTable vtable{on_method, nullptr, nullptr, {}};
  if (GDBusConnection* bus = app.bus()) {
    g_dbus_connection_register_object(bus, kPath, node->interfaces[0], &vtable, nullptr, nullptr, nullptr);
  }
}

std::shared_ptr<const updater::Updater> make_updater(const context::AppContext& context) {
  // An unset variable and an empty one give the same result, an empty string.
  auto setting = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  updater::UpdaterSettings settings = updater::settings_from_context(context);
  // Without a server named by the test there is no endpoint at all: a test run never reaches the
  // configured update address.
  settings.endpoints.clear();
  if (auto endpoint = setting("TESSARUNE_TEST_UPDATER_ENDPOINT"); !endpoint.empty()) {
    settings.endpoints.push_back(endpoint);
  }
  // Without this variable the key from the context stays in force, whereas the endpoints are
  // cleared in any case.
  if (auto pubkey = setting("TESSARUNE_TEST_UPDATER_PUBKEY"); !pubkey.empty()) settings.pubkey = pubkey;
  // The test's own authority is the only one trusted, so no other server can answer in its place.
  updater::HttpClientOptions http;
  const auto ca = setting("TESSARUNE_TEST_UPDATER_CA");
  if (!settings.endpoints.empty()) {
    std::ifstream in(ca, std::ios::binary);
    std::ostringstream pem;
    pem << in.rdbuf();
    // An unset path, a file that cannot be opened and an empty file all end here. Throwing stops
    // the run before a client is made that lacks the test's authority.
    if (ca.empty() || !in || pem.str().empty()) {
      throw std::runtime_error("cannot read the test certificate authority '" + ca + "'");
    }
    http.trusted_ca_pem = pem.str();
  }
  return std::make_shared<const updater::Updater>(std::move(settings), updater::make_http_client(std::move(http)));
}

std::shared_ptr<const context::PermissionAuthority> permissions(const context::AppContext& context) {
  const char* origin = std::getenv("TESSARUNE_TEST_DEV_ORIGIN");
  if (!origin || !*origin) return context.permissions;
  // A test's stand-in on loopback (scheme://host:port) gets what the development server gets; nothing else changes.
  return std::make_shared<const context::PermissionAuthority>(context.permissions->product_pattern(),
                                                              context::UrlPattern::parse(std::string(origin) + "/*"));
}

// Page console messages land on the same stream as the load-finished lines.
void on_view_created(WebKitWebView* view) {
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);
}

void on_load_finished(GtkShellWindow& window) {
  const char* uri = webkit_web_view_get_uri(window.web_view());
  std::printf("tessarune-test: load-finished %s %s\n", window.label().c_str(), uri ? uri : "");
  // Output to a pipe is buffered in blocks, so without the flush a waiting test would see the line
  // late.
  std::fflush(stdout);
}

}  // namespace tessarune::platform::gtk::test_hooks
