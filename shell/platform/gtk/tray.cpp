// The tray icon: a StatusNotifierItem with a D-Bus menu, or a GtkStatusIcon where no
// status-notifier host runs.
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/gtk/gtk_internal.hpp"

namespace tessarune::platform::gtk {

namespace {

// Serves both as the bus name to look for and as the interface name when the item registers.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
// The menu server is created on this path and the Menu property announces it, so both must use the
// same constant.
constexpr const char* kMenuPath = "/MenuBar";
// Both the GTK menu items and the D-Bus menu items carry their id under this key; the activation
// callbacks read it back.
constexpr const char* kItemIdKey = "tessarune-item-id";

// The types declared here bind on_property: each variant it returns must have the type of its
// property.
constexpr const char* kItemXml = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconThemePath" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/>
  <signal name="NewIcon"/>
  <signal name="NewAttentionIcon"/>
  <signal name="NewOverlayIcon"/>
  <signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
 </interface>
</node>)xml";

// Parsed on first use and kept for the life of the process, since the returned interface belongs
// to the node.
GDBusInterfaceInfo* item_interface() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
  return node->interfaces[0];
}

// An array without elements still needs its element type. The result is floating, so whoever
// receives it takes it over.
GVariant* empty_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// Asks the bus whether the watcher's name has an owner. The call blocks for at most 2000 ms, and
// an error or timeout counts as no watcher.
bool watcher_running(GDBusConnection* bus) {
  GErrorHolder error;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, error.out());
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// Offers the tray as a D-Bus object that a host draws. Construction only stores the connection;
// start must succeed before the item is visible to anyone. The callbacks hold a bare pointer to
// this object, so its destructor has to withdraw them.
class StatusNotifierTray : public ShellTray {
 public:
  StatusNotifierTray(GtkApp& app, TrayIconSpec spec, GDBusConnection* bus)
      : ShellTray(app, std::move(spec)), bus_(G_DBUS_CONNECTION(g_object_ref(bus))) {}

  // An id of zero marks a step that start never reached, so this also works after a failed start.
  // The watch, the name and the object go first because their callbacks use this object, and the
  // connection goes last because those calls need it.
  ~StatusNotifierTray() override {
    if (watch_id_) g_bus_unwatch_name(watch_id_);
    if (own_id_) g_bus_unown_name(own_id_);
    if (object_id_) g_dbus_connection_unregister_object(bus_, object_id_);
    if (pixmaps_) g_variant_unref(pixmaps_);
    menu_server_.reset();
    g_object_unref(bus_);
  }

  const char* kind() const override { return "status-notifier"; }

  // Only a failed export is reported through error. Owning the name and registering with the
  // watcher finish later, from the main loop. The object, menu and pixmaps are set up before the
  // name is requested, so a host that hears of the item can read all of them.
  bool start(std::string& error) {
    static const GDBusInterfaceVTable vtable{&StatusNotifierTray::on_method, &StatusNotifierTray::on_property,
                                             nullptr, {}};
    GErrorHolder e;
    object_id_ = g_dbus_connection_register_object(bus_, kItemPath, item_interface(), &vtable, this, nullptr, e.out());
    if (!object_id_) {
      error = e.message();
      return false;
    }
    export_menu();
    // make_pixmaps returns a floating variant; sinking it makes this object the owner, which the
    // unref in the destructor relies on.
    pixmaps_ = g_variant_ref_sink(make_pixmaps());

    static std::atomic<int> counter{0};
    // The process id separates programs and the counter separates trays within one. In process
    // 4321 the first tray gets the suffix -4321-1 and the second -4321-2.
    bus_name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    own_id_ = g_bus_own_name_on_connection(
        bus_, bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, gpointer d) {
          auto* self = static_cast<StatusNotifierTray*>(d);
          // The flag must be set before the call, because register_with_watcher does nothing
          // without it.
          self->name_owned_ = true;
          self->register_with_watcher();
        },
        nullptr, this, nullptr);
    // A host that starts (or restarts) later learns of the item again.
    watch_id_ = g_bus_watch_name_on_connection(
        bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, const gchar*, gpointer d) {
          // This also fires for a watcher that is already running. If it comes before the name is
          // owned it has no effect, and the name callback above registers instead; if it comes
          // after, the item may be registered twice.
          static_cast<StatusNotifierTray*>(d)->register_with_watcher();
        },
        nullptr, this, nullptr);
    return true;
  }

 private:
  // The cached variant is replaced before the signal goes out, because a host answers NewIcon by
  // reading IconPixmap again.
  void image_changed() override {
    if (pixmaps_) g_variant_unref(pixmaps_);
    pixmaps_ = g_variant_ref_sink(make_pixmaps());
    emit("NewIcon");
  }

  // Nothing is cached for the tooltip: on_property builds it from spec_ at each read.
  void tooltip_changed() override { emit("NewToolTip"); }

  // Icons travel as ARGB32 in network byte order.
  GVariant* make_pixmaps() const {
    const auto& rgba = spec_.icon_rgba;
    std::vector<std::uint8_t> argb(rgba.size());
    // Moves alpha to the front of each pixel: the bytes 10 20 30 FF become FF 10 20 30. The
    // condition i + 3 < size keeps an incomplete last pixel from being read past the end; its
    // bytes stay zero.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      argb[i] = rgba[i + 3];
      argb[i + 1] = rgba[i];
      argb[i + 2] = rgba[i + 1];
      argb[i + 3] = rgba[i + 2];
    }
    // The bytes are copied, so the local vector may go out of scope.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    GVariant* one = g_variant_new("(ii@ay)", gint(spec_.icon_width), gint(spec_.icon_height), bytes);
    // The property is a list of sizes, and this one offers a single size. The result is floating
    // and the caller must sink it.
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &one, 1);
  }

  // Builds the D-Bus copy of the menu once, from start. A tray without a menu still gets a root,
  // only with no children.
  void export_menu() {
    menu_server_.reset(dbusmenu_server_new(kMenuPath));
    GObjectPtr<DbusmenuMenuitem> root(dbusmenu_menuitem_new());
    for (const auto& item : spec_.menu ? spec_.menu->items() : std::vector<std::shared_ptr<MenuItem>>{}) {
      // The cast is unchecked: the items must have been created by this backend.
      auto* shell_item = static_cast<ShellMenuItem*>(item.get());
      DbusmenuMenuitem* mi = dbusmenu_menuitem_new();
      dbusmenu_menuitem_property_set(mi, DBUSMENU_MENUITEM_PROP_LABEL, shell_item->text().c_str());
      dbusmenu_menuitem_property_set_bool(mi, DBUSMENU_MENUITEM_PROP_ENABLED, shell_item->enabled());
      dbusmenu_menuitem_property_set_bool(mi, DBUSMENU_MENUITEM_PROP_VISIBLE, TRUE);
      // The item owns the duplicated id and frees it with g_free when it is destroyed itself.
      g_object_set_data_full(G_OBJECT(mi), kItemIdKey, g_strdup(shell_item->id().c_str()), g_free);
      g_signal_connect(mi, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                       G_CALLBACK(+[](DbusmenuMenuitem* mi, guint, gpointer d) {
                         auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(mi), kItemIdKey));
                         static_cast<StatusNotifierTray*>(d)->dispatch_menu(id ? id : "");
                       }),
                       this);
      dbusmenu_menuitem_child_append(root.get(), mi);
      // The root holds its own reference to the child, so the one from creation is dropped.
      g_object_unref(mi);
    }
    dbusmenu_server_set_root(menu_server_.get(), root.get());
  }

  // Broadcasts a signal without arguments. NewStatus carries one and so cannot be sent this way.
  void emit(const char* signal) {
    if (object_id_) g_dbus_connection_emit_signal(bus_, nullptr, kItemPath, "org.kde.StatusNotifierItem", signal,
                                                  nullptr, nullptr);
  }

  // The name must be owned first, since the watcher is given that name to find the item. No
  // callback is passed, so a refusal or missing watcher goes unnoticed here; the name watch tries
  // again when a watcher appears.
  void register_with_watcher() {
    if (!name_owned_) return;
    g_dbus_connection_call(bus_, kWatcherName, "/StatusNotifierWatcher", kWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           nullptr, nullptr);
  }

  static void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                        GVariant*, GDBusMethodInvocation* invocation, gpointer d) {
    auto* self = static_cast<StatusNotifierTray*>(d);
    // The reply goes out before any handler runs, so the host does not wait for what the program
    // does with the click. Scroll gets the same empty reply and causes no event.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    const std::string m = method;
    // A host's Activate is a finished left click, so it arrives as the release.
    if (m == "Activate") {
      self->dispatch({TrayEventKind::Click, MouseButton::Left, MouseButtonState::Up});
    } else if (m == "SecondaryActivate") {
      self->dispatch({TrayEventKind::Click, MouseButton::Middle, MouseButtonState::Up});
    } else if (m == "ContextMenu") {
      // Reported as a press, followed by the menu, in the same order as a right click on the
      // status icon.
      self->dispatch({TrayEventKind::Click, MouseButton::Right, MouseButtonState::Down});
      self->popup_menu();
    }
  }

  static GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                               GError**, gpointer d) {
    auto* self = static_cast<StatusNotifierTray*>(d);
    const std::string p = name;
    const auto& cfg = self->app_.context().config;
    if (p == "Category") return g_variant_new_string("ApplicationStatus");
    if (p == "Id") return g_variant_new_string(cfg.identifier.c_str());
    if (p == "Title") return g_variant_new_string(cfg.product_name.c_str());
    if (p == "Status") return g_variant_new_string("Active");
    if (p == "WindowId") return g_variant_new_int32(0);
    // The cached variant is not floating, so an extra reference is handed out and pixmaps_ keeps
    // its own.
    if (p == "IconPixmap") return g_variant_ref(self->pixmaps_);
    if (p == "OverlayIconPixmap" || p == "AttentionIconPixmap") return empty_pixmaps();
    if (p == "ToolTip") {
      // The tooltip text goes in the title field; the icon name and the longer description stay
      // empty.
      return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(), self->spec_.tooltip.c_str(), "");
    }
    // True tells the host to prefer the menu over Activate, so left clicks may then not arrive as
    // events.
    if (p == "ItemIsMenu") return g_variant_new_boolean(self->spec_.menu_on_left_click);
    if (p == "Menu") return g_variant_new_object_path(kMenuPath);
    return g_variant_new_string("");  // the icon names, theme path and movie: none
  }

  GDBusConnection* bus_;
  std::string bus_name_;
  // Zero means not registered, which is never a valid id in GLib.
  guint object_id_ = 0, own_id_ = 0, watch_id_ = 0;
  bool name_owned_ = false;
  GVariant* pixmaps_ = nullptr;
  GObjectPtr<DbusmenuServer> menu_server_;
};

// GDK numbers the buttons 1 left, 2 middle, 3 right. Any other number, such as 8, is reported as
// left.
MouseButton button_of(guint button) {
  switch (button) {
    case 2:
      return MouseButton::Middle;
    case 3:
      return MouseButton::Right;
    default:
      return MouseButton::Left;
  }
}

// Shows the tray through GtkStatusIcon, which GTK 3 marks as deprecated; the warnings are silenced
// for this class alone. It works without D-Bus and gets its clicks as GDK events.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
class StatusIconTray : public ShellTray {
 public:
  StatusIconTray(GtkApp& app, TrayIconSpec spec) : ShellTray(app, std::move(spec)) {
    GObjectPtr<GdkPixbuf> pixbuf = make_pixbuf();
    icon_ = gtk_status_icon_new_from_pixbuf(pixbuf.get());
    gtk_status_icon_set_tooltip_text(icon_, spec_.tooltip.c_str());
    gtk_status_icon_set_title(icon_, app.context().config.product_name.c_str());
    gtk_status_icon_set_name(icon_, spec_.id.c_str());
    g_signal_connect(icon_, "button-press-event", G_CALLBACK(&StatusIconTray::on_button), this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(&StatusIconTray::on_button), this);
    // Shown last, when the tooltip, title, name and handlers are in place.
    gtk_status_icon_set_visible(icon_, TRUE);
  }
  ~StatusIconTray() override {
    // The handlers carry this object, and the icon could outlive it if something else holds a
    // reference, so they are cut first.
    g_signal_handlers_disconnect_by_data(icon_, this);
    gtk_status_icon_set_visible(icon_, FALSE);
    g_object_unref(icon_);
  }
  const char* kind() const override { return "status-icon"; }

 private:
  void image_changed() override {
    GObjectPtr<GdkPixbuf> pixbuf = make_pixbuf();
    gtk_status_icon_set_from_pixbuf(icon_, pixbuf.get());
  }

  void tooltip_changed() override { gtk_status_icon_set_tooltip_text(icon_, spec_.tooltip.c_str()); }

  // GdkPixbuf takes RGBA in the order spec_ has it, so no bytes are moved. g_bytes_new copies
  // them, and a later set_image cannot alter this pixbuf. A row is width * 4 bytes, 128 for a
  // width of 32, and the data must cover all rows.
  GObjectPtr<GdkPixbuf> make_pixbuf() const {
    GBytes* bytes = g_bytes_new(spec_.icon_rgba.data(), spec_.icon_rgba.size());
    GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, int(spec_.icon_width),
                                                           int(spec_.icon_height), int(spec_.icon_width) * 4));
    g_bytes_unref(bytes);
    return pixbuf;
  }

  // Press is down, release is up.
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer d) {
    auto* self = static_cast<StatusIconTray*>(d);
    TrayEvent e;
    e.button = button_of(event->button);
    // All events but a release count as down. A double click arrives from GDK as press, release,
    // press, double press, release, so handlers see three downs, the third with kind DoubleClick.
    e.state = event->type == GDK_BUTTON_RELEASE ? MouseButtonState::Up : MouseButtonState::Down;
    e.kind = event->type == GDK_2BUTTON_PRESS ? TrayEventKind::DoubleClick : TrayEventKind::Click;
    self->dispatch(e);
    const bool opens_menu = e.button == MouseButton::Right ||
                            (e.button == MouseButton::Left && self->spec_.menu_on_left_click);
    // Only a plain press opens the menu, so neither the release nor the double-press event opens
    // it again.
    if (event->type == GDK_BUTTON_PRESS && opens_menu) self->popup_menu();
    // TRUE ends the handling here; GTK would otherwise go on to its own activate or popup-menu
    // signal.
    return TRUE;
  }

  GtkStatusIcon* icon_ = nullptr;
};
G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace

// Builds the GTK popup that both tray kinds open through popup_menu. The status-notifier tray
// exports a second copy of the menu over D-Bus; items of either copy end in dispatch_menu with
// their id.
ShellTray::ShellTray(GtkApp& app, TrayIconSpec spec) : app_(app), spec_(std::move(spec)) {
  popup_ = gtk_menu_new();
  // A new widget is floating. Sinking it gives this object its own reference, which the destructor
  // releases.
  g_object_ref_sink(popup_);
  for (const auto& item : spec_.menu ? spec_.menu->items() : std::vector<std::shared_ptr<MenuItem>>{}) {
    auto* shell_item = static_cast<ShellMenuItem*>(item.get());
    GtkWidget* mi = gtk_menu_item_new_with_label(shell_item->text().c_str());
    gtk_widget_set_sensitive(mi, shell_item->enabled());
    g_object_set_data_full(G_OBJECT(mi), kItemIdKey, g_strdup(shell_item->id().c_str()), g_free);
    g_signal_connect(mi, "activate", G_CALLBACK(+[](GtkMenuItem* mi, gpointer d) {
                       auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(mi), kItemIdKey));
                       static_cast<ShellTray*>(d)->dispatch_menu(id ? id : "");
                     }),
                     this);
    gtk_menu_shell_append(GTK_MENU_SHELL(popup_), mi);
  }
  // For a GtkMenu this shows the items only; the menu itself stays closed until popup_menu.
  gtk_widget_show_all(popup_);
}

ShellTray::~ShellTray() {
  // Destroying takes the menu and its items apart, and with them the callbacks that hold this
  // object; the unref then drops the last reference owned here.
  gtk_widget_destroy(popup_);
  g_object_unref(popup_);
}

AppHandle& ShellTray::app_handle() { return app_; }

// spec_ is updated before image_changed, because the subclasses build their image from it. The
// pixels are expected as RGBA, four bytes each.
void ShellTray::set_image(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba) {
  spec_.icon_width = width;
  spec_.icon_height = height;
  spec_.icon_rgba = std::move(rgba);
  image_changed();
}

void ShellTray::set_tooltip(std::string text) {
  spec_.tooltip = std::move(text);
  tooltip_changed();
}

// The tray's own handler runs first and gets the full event. The run event that follows says only
// that something happened, not which button or state.
void ShellTray::dispatch(const TrayEvent& event) {
  if (spec_.on_tray_icon_event) spec_.on_tray_icon_event(*this, event);
  RunEvent run{RunEventKind::TrayIconEvent};
  app_.send_run_event(run);
}

// The order is the same as in dispatch, and only the first handler learns the item id.
void ShellTray::dispatch_menu(const std::string& item_id) {
  if (spec_.on_menu_event) spec_.on_menu_event(app_, MenuEvent{item_id});
  RunEvent run{RunEventKind::MenuEvent};
  app_.send_run_event(run);
}

// Without an explicit event GTK uses the one it is currently handling to find the pointer.
void ShellTray::popup_menu() { gtk_menu_popup_at_pointer(GTK_MENU(popup_), nullptr); }

// Returns null and fills error if there is no bus, no watcher or no exported object, so the caller
// can fall back to the status icon. A tray whose start failed is destroyed on return.
std::shared_ptr<ShellTray> make_status_notifier_tray(GtkApp& app, TrayIconSpec& spec, std::string& error) {
  GDBusConnection* bus = app.bus();
  if (!bus) {
    error = "no session bus";
    return nullptr;
  }
  if (!watcher_running(bus)) {
    error = "no owner of org.kde.StatusNotifierWatcher";
    return nullptr;
  }
  auto tray = std::make_shared<StatusNotifierTray>(app, spec, bus);  // a copy: the fallback may need it
  if (!tray->start(error)) return nullptr;
  return tray;
}

std::shared_ptr<ShellTray> make_status_icon_tray(GtkApp& app, TrayIconSpec spec) {
  return std::make_shared<StatusIconTray>(app, std::move(spec));
}

}  // namespace tessarune::platform::gtk
