// Round trips of the script bridge on the real GTK backend: the page's own script calls a
// command through the injected client, the shell checks and answers it, and the promise
// resolves in the page. The page measures; this program starts the shell on the local origin,
// runs the measurement when the page has loaded and prints the figures. Run it as
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bridge_bench [calls] [--bare]
// --bare measures WebKit's own floor instead: a bare web view whose handler answers at once,
// called straight from its script world, with no shell, permission check or JSON.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gtk/gtk_internal.hpp"

namespace {

using namespace tessarune;

platform::App* g_app = nullptr;
int g_calls = 20000;

// Sequential calls, each awaited before the next: the latency. performance.now() is coarse in
// WebKit, so each sample is the mean of a batch of 20 calls. Then the same calls with 64 in flight.
constexpr const char* kBench = R"js(
  const b = window.__TESSARUNE__;
  const BATCH = 20;
  for (let i = 0; i < 1000; i++) await b.invoke('app.name');
  const samples = [];
  const t0 = performance.now();
  for (let n = 0; n < calls; n += BATCH) {
    const s = performance.now();
    for (let i = 0; i < BATCH; i++) await b.invoke('app.name');
    samples.push((performance.now() - s) / BATCH);
  }
  const sequentialMs = performance.now() - t0;
  samples.sort((x, y) => x - y);
  const at = (q) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))];

  const INFLIGHT = 64;
  let next = 0;
  const t1 = performance.now();
  await Promise.all(Array.from({length: INFLIGHT}, async () => {
    while (next < calls) { next++; await b.invoke('app.name'); }
  }));
  const pipelinedMs = performance.now() - t1;

  // A refused call travels the same road and must cost no more.
  const t2 = performance.now();
  for (let i = 0; i < 2000; i++) { try { await b.invoke('window.hide'); } catch (e) {} }
  const refusedMs = (performance.now() - t2) / 2000;
  return {
    calls,
    sequential_per_s: Math.round(calls / (sequentialMs / 1000)),
    median_ms: at(0.5), p99_ms: at(0.99),
    pipelined_per_s: Math.round(calls / (pipelinedMs / 1000)),
    refused_mean_ms: refusedMs,
  };
)js";

void on_done(GObject* source, GAsyncResult* result, gpointer) {
  tessarune::platform::gtk::GErrorHolder error;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, error.out());
  int status = 0;
  if (!value) {
    std::fprintf(stderr, "bridge_bench: the page failed: %s\n", error.message());
    status = 1;
  } else {
    char* json = jsc_value_to_json(value, 2);
    std::printf("%s\n", json ? json : "null");
    g_free(json);
    g_object_unref(value);
  }
  std::fflush(stdout);
  g_app->exit(status);
}

void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(&on_load), nullptr);
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  g_variant_dict_insert(&args, "calls", "i", g_calls);
  webkit_web_view_call_async_javascript_function(view, kBench, -1, g_variant_dict_end(&args), nullptr, nullptr,
                                                 nullptr, on_done, nullptr);
}

constexpr const char* kBare = R"js(
  const h = window.webkit.messageHandlers.bench;
  for (let i = 0; i < 1000; i++) await h.postMessage('x');
  const t0 = performance.now();
  for (let i = 0; i < calls; i++) await h.postMessage('x');
  const sequentialMs = performance.now() - t0;
  const t1 = performance.now();
  let next = 0;
  await Promise.all(Array.from({length: 64}, async () => { while (next < calls) { next++; await h.postMessage('x'); } }));
  const pipelinedMs = performance.now() - t1;
  return {calls, bare_sequential_per_s: Math.round(calls / (sequentialMs / 1000)),
          bare_mean_ms: sequentialMs / calls, bare_pipelined_per_s: Math.round(calls / (pipelinedMs / 1000))};
)js";

int run_bare() {
  gtk_init(nullptr, nullptr);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bench", "bench-world");
  g_signal_connect(content, "script-message-with-reply-received::bench",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* v, WebKitScriptMessageReply* r, gpointer) {
                     JSCValue* s = jsc_value_new_string(jsc_value_get_context(v), R"({"id":1,"ok":true,"value":"x"})");
                     webkit_script_message_reply_return_value(r, s);
                     g_object_unref(s);
                     return TRUE;
                   }),
                   nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer) {
                     if (e != WEBKIT_LOAD_FINISHED) return;
                     GVariantDict args;
                     g_variant_dict_init(&args, nullptr);
                     g_variant_dict_insert(&args, "calls", "i", g_calls);
                     webkit_web_view_call_async_javascript_function(
                         v, kBare, -1, g_variant_dict_end(&args), "bench-world", nullptr, nullptr,
                         +[](GObject* source, GAsyncResult* result, gpointer) {
                           tessarune::platform::gtk::GErrorHolder error;
                           JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                               WEBKIT_WEB_VIEW(source), result, error.out());
                           char* json = value ? jsc_value_to_json(value, 2) : nullptr;
                           std::printf("%s\n", json ? json : error.message());
                           g_free(json);
                           std::exit(value ? 0 : 1);
                         },
                         nullptr);
                   }),
                   nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p>bench</p>", "https://bench.invalid/");
  gtk_widget_show_all(window);
  gtk_main();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool bare = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--bare") bare = true;
    else g_calls = std::max(100, std::atoi(argv[i]));
  }
  if (bare) return run_bare();
  auto builder = platform::gtk::make_builder();
  builder->register_facility({"updater", {}});
  builder->register_facility({"shell", {}});
  builder->register_facility({"opener", {{"open_links_on_click", "true"}}});
  builder->register_facility({"notification", {{"platform_is_windows", "false"}}});
  builder->on_web_view_created([](const platform::WebViewInfo& info) {
    if (info.label == "main") g_signal_connect(info.native, "load-changed", G_CALLBACK(on_load), nullptr);
  });
  auto app = builder->build(context::build_app_context());
  if (!app) {
    std::fprintf(stderr, "bridge_bench: %s\n", app.error().message.c_str());
    return 1;
  }
  g_app = app.value().get();
  app.value()->run([](platform::AppHandle&, const platform::RunEvent&) {});
  return 0;
}
