// Linked into the tests, benchmarks and fuzz targets: they read the repository's data/ (unless
// RINGSHOT_DATA names another), as their binaries sit where the game's lookup beside the binary
// finds nothing.
#include <cstdlib>

namespace {
struct SourceData {
    SourceData() { setenv("RINGSHOT_DATA", RINGSHOT_DATA_DIR, 0); }
} g_sourceData;
}  // namespace
