/*
 * Parses SVG text with librsvg and paints it onto a cairo image surface, whose pixels then leave
 * either as packed RGB bytes or as a PNG byte string. Both ways share the parsing and drawing
 * helpers and differ in the surface's format, its size and how the pixels are taken out. A failing
 * step writes its reason into a string passed down by reference, which the public functions
 * return, or "" on success. The handle, surface and context are released by hand, so an early
 * return must release whatever exists by then.
 */
#include "pictures/svg_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Cairo hands over the PNG in successive pieces, so each is appended to the string behind closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The caller owns the returned handle and must unref it; on null there is nothing to release and
// why is set.
RsvgHandle* handleFor(const std::string& svg, std::string& why) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        why = error ? error->message : "the picture cannot be read";
        if (error)
            g_error_free(error);
    }
    return handle;
}

// Draws the whole picture into the viewport; false, with why, when it cannot.
bool drawInto(RsvgHandle* handle, cairo_t* cr, const RsvgRectangle& viewport, std::string& why) {
    // librsvg keeps the picture's proportions and centres it in the viewport.
    GError* error = nullptr;
    if (rsvg_handle_render_document(handle, cr, &viewport, &error))
        return true;
    // The message belongs to the error, so it is copied into why before the error is freed.
    why = error ? error->message : "the picture cannot be drawn";
    if (error)
        g_error_free(error);
    return false;
}

bool drawnRgb(const std::string& svg, int width, int height, std::vector<unsigned char>& rgb,
              std::string& why, const SvgRegion* region) {
    if (width < 1 || height < 1) {
        why = "no room to draw";
        return false;
    }
    RsvgHandle* handle = handleFor(svg, why);
    if (!handle)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 surface starts out black, which would show through wherever the picture paints
    // nothing.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    RsvgRectangle viewport = {0, 0, double(width), double(height)};
    double pictureW = 0, pictureH = 0;
    if (region && rsvg_handle_get_intrinsic_size_in_pixels(handle, &pictureW, &pictureH) &&
        region->width > 0 && region->height > 0) {
        // The whole picture at the scale that fits the region, moved to put it in the middle.
        const double s = std::min(width / region->width, height / region->height);
        // Region {100, 50, 200, 100} into 400 by 400 gives s = min(2, 4) = 2, x = 0 - 200 = -200
        // and y = 100 - 100 = 0, so the region's top left corner lands at (0, 100), centred in
        // height.
        viewport.x = (width - s * region->width) / 2 - s * region->x;
        viewport.y = (height - s * region->height) / 2 - s * region->y;
        viewport.width = s * pictureW;
        viewport.height = s * pictureH;
    }
    const bool drawn = drawInto(handle, cr, viewport, why);
    cairo_destroy(cr);
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);
    if (drawn) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo may pad its rows, so they are stepped by stride, while the rows in rgb are packed
        // at width * 3 bytes.
        const int stride = cairo_image_surface_get_stride(surface);
        // Reached only after a successful drawing, so on failure the caller's rgb keeps what it
        // held.
        rgb.resize(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // A native-endian 32-bit word, 0x00RRGGBB.
                uint32_t pixel;
                std::memcpy(&pixel, data + size_t(y) * stride + size_t(x) * 4, 4);
                unsigned char* out = &rgb[(size_t(y) * width + x) * 3];
                out[0] = (pixel >> 16) & 0xff;
                out[1] = (pixel >> 8) & 0xff;
                out[2] = pixel & 0xff;
            }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return drawn;
}

bool drawnPng(const std::string& svg, std::string& png, std::string& why) {
    RsvgHandle* handle = handleFor(svg, why);
    if (!handle)
        return false;
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width < 1 ||
        height < 1) {
        g_object_unref(handle);
        why = "the picture has no size";
        return false;
    }
    // ARGB32 with no white painted first keeps the picture's transparency in the PNG. The size is
    // rounded up, 300.4 to 301, so that a fractional last row or column is not cut off.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width)),
                                   static_cast<int>(std::ceil(height)));
    cairo_t* cr = cairo_create(surface);
    const bool drawn = drawInto(handle, cr, {0, 0, width, height}, why);
    cairo_destroy(cr);
    // The writer only appends, so bytes from an earlier picture would otherwise precede the new
    // ones.
    png.clear();
    const bool written = drawn && cairo_surface_write_to_png_stream(surface, appendBytes, &png) ==
                                      CAIRO_STATUS_SUCCESS;
    if (drawn && !written)
        why = "the PNG cannot be made";
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return written;
}

} // namespace

std::string svgToRgb(const std::string& svg, int width, int height, std::vector<unsigned char>& rgb,
                     const SvgRegion* region) {
    std::string why;
    return drawnRgb(svg, width, height, rgb, why, region) ? "" : why;
}

std::string svgToPng(const std::string& svg, std::string& png) {
    std::string why;
    return drawnPng(svg, png, why) ? "" : why;
}
