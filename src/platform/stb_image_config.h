// stb_image as the picture download uses it: PNG and JPEG only, from memory, with readable failure
// reasons, and every allocation of the decoder within a bound (see setDecodeAllocationLimit). The
// other formats' decoders of this version have faults known to bytes from outside; a cross-promotion
// picture is one of the two.
#pragma once
#include <cstddef>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
// Its C casts land on the allocator macros the implementation file defines.
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace rs {

// The most one allocation of the decoder may take on this thread; a larger one fails and the
// decode reports "outofmem". A few bytes can claim a PNG chunk of a gigabyte, or inflate to
// gigabytes, and the decoder would ask for all of it before it finds the data missing.
void setDecodeAllocationLimit(size_t bytes);

}  // namespace rs
