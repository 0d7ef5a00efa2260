/*
 * Asks GLX for the current drawable's width and height, and writes both outputs or neither.
 */
#include "client/x11_drawable.h"

#include <epoxy/glx.h>

namespace rs::client {

bool glxDrawableSize(int& width, int& height) {
    if (!glXGetCurrentContext()) return false;
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    unsigned w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    // A zero size, which is also what w and h start with, is refused before the outputs are
    // touched.
    if (w == 0 || h == 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace rs::client
