/*
 * Draws SVG text with librsvg on an in-memory cairo surface, then has cairo encode that surface as
 * PNG into the caller's string. Each failure sets why and returns false after releasing what had
 * been created by then.
 */
#include "png_export.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>

namespace {

// Cairo hands over the PNG in pieces, so each is appended and the string must start empty.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool svgToPng(const std::string& svg, std::string& png, std::string& why) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        why = error ? error->message : "the picture cannot be read";
        if (error)
            g_error_free(error);
        return false;
    }
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 ||
        height < 1) {
        g_object_unref(handle);
        why = "the picture has no size";
        return false;
    }
    // Rounding up keeps a partial last pixel: a width of 100.4 gets 101 pixels, while the viewport
    // stays 100.4.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width)),
                                   static_cast<int>(std::ceil(height)));
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport = {0, 0, width, height};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!drawn) {
        why = error ? error->message : "the picture cannot be drawn";
        if (error)
            g_error_free(error);
    }
    cairo_destroy(cr);
    png.clear();
    // A picture that failed to draw is not encoded, and why keeps the drawing error.
    const bool written = drawn && cairo_surface_write_to_png_stream(surface, appendBytes, &png) ==
                                      CAIRO_STATUS_SUCCESS;
    if (drawn && !written)
        why = "the PNG cannot be made";
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return written;
}
