// The size the X server gives the window's GL drawable. Without a window manager a full-screen
// request changes SDL's idea of the window's size but not the window, so the drawing and the
// pointer go by what the server says.
#pragma once

namespace rs::client {

// False when the current context is not GLX (Wayland, EGL): SDL's own sizes stand then. Only
// call it on SDL's x11 driver, where GLX is loaded.
bool glxDrawableSize(int& width, int& height);

}  // namespace rs::client
