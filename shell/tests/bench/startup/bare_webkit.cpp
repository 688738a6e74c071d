// The reference for the start-up benchmark: a bare WebKitGTK window that loads the same page
// from the same embedded table on the same scheme, and nothing else.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "context/app_context.hpp"

namespace {

// Filled in main before the scheme is registered, because serve reads its file table for each
// request.
std::unique_ptr<tessarune::context::AppContext> g_context;

// Answers a request by its path with the body and content type from the table; a path the table
// does not serve ends as a not-found error.
void serve(WebKitURISchemeRequest* request, gpointer) {
  auto served = g_context->files->serve(webkit_uri_scheme_request_get_path(request));
  if (!served) {
    GError* e = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, e);
    g_error_free(e);
    return;
  }
  // The body moves to the heap because WebKit may read the stream after this function returns; the
  // GBytes deletes it with its last reference.
  auto* body = new std::vector<std::uint8_t>(std::move(served->body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only the local references; WebKit and the stream hold their own for what they still
  // need.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  g_context = tessarune::context::build_app_context();
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "tessarune", serve, nullptr, nullptr);
  // A scheme marked secure is treated like https in mixed-content checks.
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "tessarune");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1600, 900);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer) {
                     if (e != WEBKIT_LOAD_FINISHED) return;
                     std::printf("tessarune-test: load-finished main %s\n", webkit_web_view_get_uri(v));
                     // Flushed at once, since stdout into a pipe is block-buffered and a reader
                     // would otherwise get the line only later.
                     std::fflush(stdout);
                   }),
                   nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The scheme handler has to be registered by now, as this address is answered by serve.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "tessarune://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
