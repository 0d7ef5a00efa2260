// The picture decoder's implementation, in a file of its own so that the sanitizer builds can
// leave out the one check it fails by design: it copies zero bytes from a null buffer (an empty
// PNG data chunk), which the C library allows in practice and UBSan's nonnull check does not.
#define STB_IMAGE_IMPLEMENTATION
#include "platform/stb_image_config.h"
