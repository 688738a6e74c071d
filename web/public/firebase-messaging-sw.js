// Shows the app's push messages while none of its windows is visible, and opens the app when one is clicked.
// Registered with its own file as scope, so it controls no page.

var DEFAULTS = { title: "Tessarune", icon: "/android-chrome-192x192.png", badge: "/favicon-32x32.png", tag: "tessarune" };

function first() {
  for (var i = 0; i < arguments.length; i++) {
    var v = arguments[i];
    if (v !== undefined && v !== null && v !== "") return v;
  }
  return undefined;
}

function readPayload(data) {
  try {
    return data.json() || {};
  } catch (error) {
    return { notification: { title: "Notification", body: data.text() } };
  }
}

/** The address a click opens: only one of the app's own origin, anything else the app's start page. */
function clickAddress(raw) {
  try {
    var url = new URL(raw, self.location.origin);
    if (url.origin === self.location.origin) return url.href;
  } catch (error) {
    // not an address
  }
  return new URL("/", self.location.origin).href;
}

function notificationOf(payload) {
  var n = payload.notification || {};
  var d = payload.data || {};
  var data = {};
  for (var key in d) data[key] = d[key];
  data.clickAction = first(n.click_action, d.click_action, d.url) || "/";
  var options = {
    body: first(n.body, d.body) || "",
    icon: first(n.icon, d.icon) || DEFAULTS.icon,
    badge: first(n.badge, d.badge) || DEFAULTS.badge,
    tag: first(n.tag, d.tag) || DEFAULTS.tag,
    renotify: true,
    requireInteraction: false,
    data: data,
  };
  var image = first(n.image, d.image);
  if (image) options.image = image;
  if (Array.isArray(n.actions)) options.actions = n.actions;
  return { title: first(n.title, d.title) || DEFAULTS.title, options: options };
}

self.addEventListener("push", function (event) {
  if (!event.data) return;
  var payload = readPayload(event.data);
  var shown = notificationOf(payload);
  var show = function () {
    return self.registration.showNotification(shown.title, shown.options);
  };
  event.waitUntil(
    self.clients.matchAll({ type: "window", includeUncontrolled: true }).then(
      function (windows) {
        var visible = windows.filter(function (w) {
          return w.visibilityState === "visible";
        });
        // A visible page already has the same news from its live updates.
        if (!visible.length) return show();
        visible.forEach(function (w) {
          w.postMessage({ type: "FOREGROUND_NOTIFICATION", payload: payload });
        });
      },
      show,
    ),
  );
});

self.addEventListener("notificationclick", function (event) {
  event.notification.close();
  var data = event.notification.data || {};
  var target = new URL(clickAddress(data.clickAction || "/"));
  event.waitUntil(
    self.clients.matchAll({ type: "window", includeUncontrolled: true }).then(function (windows) {
      var open = windows.find(function (w) {
        return new URL(w.url).origin === target.origin;
      });
      if (!open) return self.clients.openWindow(target.href);
      return open.focus().then(function (focused) {
        var page = focused || open;
        if (new URL(page.url).pathname === target.pathname) return page;
        // Only a page this worker controls can be navigated from here; any other gets a window at the address.
        return page.navigate(target.href).catch(function () {
          return self.clients.openWindow(target.href);
        });
      });
    }),
  );
});

self.addEventListener("notificationclose", function (event) {
  console.log("Notification closed", event.notification.tag);
});
