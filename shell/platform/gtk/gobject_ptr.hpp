// Small owning holders for GLib objects.
#pragma once

#include <glib-object.h>

#include <utility>

namespace tessarune::platform::gtk {

// Ties GLib references and errors to C++ scope: GObjectPtr gives up its one reference when it is
// reset or destroyed, and GErrorHolder frees the error that a GLib call stored through out().
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Takes over a reference the caller owns.
  explicit GObjectPtr(T* owned) : p_(owned) {}
  GObjectPtr(const GObjectPtr&) = delete;
  GObjectPtr& operator=(const GObjectPtr&) = delete;
  GObjectPtr(GObjectPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& o) noexcept {
    // A self-move keeps the object: the exchange empties p_ before reset looks at it, so no
    // reference is dropped.
    reset(std::exchange(o.p_, nullptr));
    return *this;
  }
  ~GObjectPtr() { reset(); }
  void reset(T* owned = nullptr) {
    if (p_) g_object_unref(p_);
    p_ = owned;
  }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

struct GErrorHolder {
  GError* error = nullptr;
  GErrorHolder() = default;
  GErrorHolder(const GErrorHolder&) = delete;
  ~GErrorHolder() {
    if (error) g_error_free(error);
  }
  GError** out() { return &error; }
  const char* message() const { return error ? error->message : "unknown error"; }
};

}  // namespace tessarune::platform::gtk
