// The picture decoder's implementation, in a file of its own: its allocations go through a bound,
// and the sanitizer builds leave out the one check it fails by design: it copies zero bytes from a
// null buffer (an empty PNG data chunk), which the C library allows in practice and UBSan's nonnull
// check does not.
#include <cstdlib>

namespace rs {
namespace {
thread_local size_t t_limit = 0;  // 0: no bound

void* boundedMalloc(size_t size) { return t_limit && size > t_limit ? nullptr : std::malloc(size); }
void* boundedRealloc(void* p, size_t size) { return t_limit && size > t_limit ? nullptr : std::realloc(p, size); }
}  // namespace

void setDecodeAllocationLimit(size_t bytes) { t_limit = bytes; }

}  // namespace rs

#define STBI_MALLOC(size) rs::boundedMalloc(size)
#define STBI_REALLOC(p, size) rs::boundedRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#include "platform/stb_image_config.h"
