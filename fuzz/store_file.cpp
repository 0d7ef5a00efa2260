// The preference store's loader: the input is the whole SQLite file found at start.
// Whatever the bytes, the store opens (or sets the file aside), reads and commits without harm.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace {

const std::filesystem::path& workDir() {
    static const std::filesystem::path dir = [] {
        // tmpfs when there is one: SQLite's syncs cost milliseconds on a disk and nothing there.
        std::error_code ec;
        std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "ringshot-fuzz-store-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::atexit([] {
            std::error_code gone;
            std::filesystem::remove_all(workDir(), gone);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

void clearDir(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

size_t setAside(const std::filesystem::path& dir) {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos || name.find(".foreign-") != std::string::npos) ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rs::Log::setEcho(false);
    const auto file = workDir() / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        rs::PrefsStore store(file.string());
        // A file set aside leaves a new empty store: what would follow does not depend on the input.
        if (setAside(workDir()) > 0) {
            clearDir(workDir());
            rs::Log::clear();
            return 0;
        }
        for (const auto& [key, value] : store.all()) {
            (void)store.getInt(key);
            (void)store.getFloat(key);
            (void)store.getString(key);
        }
        store.setInt("Score", static_cast<int>(size));
        store.setString("Cannon1Btn", "Cannon1Btn1");
        store.commit();
    }
    // A file the store kept and wrote into must open again as good.
    { rs::PrefsStore again(file.string()); }
    if (setAside(workDir()) != 0) __builtin_trap();
    clearDir(workDir());
    rs::Log::clear();
    return 0;
}
