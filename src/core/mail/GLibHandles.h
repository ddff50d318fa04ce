#pragma once

// Owning handles for the GLib-based libraries the message readers use (GMime, libgsf).
// Internal to src/core/mail: nothing outside it sees a GLib type.

#include <glib-object.h>
#include <memory>

struct GObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};

// Holds one reference to a GObject and drops it when it goes.
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError *error) const { g_error_free(error); }
};

// A GError that the caller owns.
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
