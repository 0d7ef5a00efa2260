/*
 * Checks the pixel buffer, then streams it row by row through libpng into a file. Both public
 * functions share one writer and differ only in the channel count, 3 or 4. A failure returns false
 * with the reason in `error`, which is left untouched on success.
 */
#include "client/png_writer.h"

#include <png.h>

#include <cstdio>

namespace rs::client {

namespace {

bool writeRows(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels, int channels,
               std::string& error) {
    // A negative width wraps to a huge value here, but the sign tests below come first and reject
    // it before the product is used. A 2 x 2 RGB picture needs 2 * 3 * 2 = 12 bytes; a larger
    // buffer passes and its tail is ignored.
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    if (width <= 0 || height <= 0 || pixels.size() < rowBytes * static_cast<size_t>(height)) {
        error = "no pixels to write";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    // With no error handlers given, libpng's default one jumps to the setjmp point below, so that
    // must be set before any call that can fail.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        error = "libpng could not start";
        return false;
    }
    // libpng reports errors by longjmp; nothing with a destructor lives between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "libpng failed writing " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a full disk can first show up here.
    bool ok = std::fclose(f) == 0;
    if (!ok) error = "cannot finish " + path;
    return ok;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
    return writeRows(path, width, height, rgb, 3, error);
}

bool writePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string& error) {
    return writeRows(path, width, height, rgba, 4, error);
}

}  // namespace rs::client
