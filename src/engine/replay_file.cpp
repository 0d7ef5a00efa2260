/*
 * Turns a Replay into one binary string and back, and moves that string to and from disk. Encoding
 * appends the fields in a fixed order and ends with a check sum over everything before it;
 * decoding reads the same order, so a change on one side needs the same change on the other and a
 * new format number. Input names go into a table ahead of the calls that refer to them, and runs
 * of equal frames without input are stored once with a repeat count. Decoding treats the bytes as
 * unreliable: lengths, counts, flags and numbers are checked before use, and the first problem
 * found becomes the error text.
 */
#include "engine/replay_file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace rs {

namespace {

constexpr char kMagic[8] = {'R', 'S', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Stands for an empty name in a call, so it cannot also serve as a place in the name table.
constexpr uint16_t kNoName = 0xFFFF;

// The result is stored in files, so changing either constant or the order of the two steps makes
// existing replays fail their check sum. The cast to unsigned char gives the same sum whether
// plain char is signed or not.
uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    // Copies the value's bytes as they lie in memory, so the width and byte order in the file are
    // those of T on this machine. Callers cast sizes, enums and flags to a fixed-width type for
    // this reason, and the reader must ask for the same type.
    template <class T>
    void raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.append(b, sizeof(T));
    }
    // The length goes first, in bytes and without a terminator: "abc" takes 4 + 3 = 7 bytes.
    void text(const std::string& s) {
        raw(static_cast<uint32_t>(s.size()));
        out += s;
    }
    std::string out;
};

// Every read checks what is left first; the first failure sticks and names what was being read.
class Reader {
public:
    explicit Reader(std::string_view b) : bytes(b) {}
    template <class T>
    bool raw(T& v, const char* what) {
        if (!need(sizeof(T), what)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool text(std::string& s, size_t limit, const char* what) {
        uint32_t n = 0;
        if (!raw(n, what)) return false;
        // The limit is tested before the remaining length, so an absurd length is reported as too
        // long and nothing is allocated for it.
        if (n > limit) return bad(std::string(what) + " is longer than " + std::to_string(limit) + " bytes");
        if (!need(n, what)) return false;
        s.assign(bytes.data() + at, n);
        at += n;
        return true;
    }
    // A count of items each at least `minBytes` long must fit in what is left (and within `limit`).
    bool count(uint32_t& n, uint32_t limit, size_t minBytes, const char* what) {
        if (!raw(n, what)) return false;
        if (n > limit)
            return bad(std::string(what) + " count " + std::to_string(n) + " is over " + std::to_string(limit));
        // Callers resize a vector to n right after this, so a tiny file must not be able to claim
        // a huge count. With 12-byte items and 100 bytes left, 8 items pass (96) and 9 are refused
        // (108). The product is taken in 64 bits because it could wrap in 32.
        if (static_cast<uint64_t>(n) * minBytes > bytes.size() - at)
            return bad(std::string(what) + " count runs past the end");
        return true;
    }
    // Both bounds are allowed. NaN and the infinities fail whatever the bounds are.
    bool finite(double v, double lo, double hi, const char* what) {
        if (std::isfinite(v) && v >= lo && v <= hi) return true;
        std::ostringstream t;
        t << what << " " << v << " is not within " << lo << " to " << hi;
        return bad(t.str());
    }
    // Returns false so that a caller can record the reason and give up in one return statement.
    bool bad(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
    size_t left() const { return bytes.size() - at; }
    std::string error;

private:
    bool need(size_t n, const char* what) {
        // `at` moves only after this test has passed, so it stays within the size and the
        // subtraction cannot wrap. Testing at + n instead could overflow for a large n.
        if (n <= bytes.size() - at) return true;
        return bad(std::string("the file ends inside ") + what);
    }
    std::string_view bytes;
    size_t at = 0;
};

// Input names are kept once, in a table, and referred to by their place in it.
std::vector<std::string> nameTable(const Replay& r, std::map<std::string, uint16_t>& index) {
    std::vector<std::string> names;
    auto add = [&](const InputCall& c) {
        if (c.name.empty() || index.count(c.name)) return;
        index[c.name] = static_cast<uint16_t>(names.size());
        names.push_back(c.name);
    };
    for (const InputCall& c : r.start) add(c);
    for (const ReplayFrame& f : r.frames)
        for (const InputCall& c : f.calls) add(c);
    return names;
}

void writeCall(Writer& w, const InputCall& c, const std::map<std::string, uint16_t>& index) {
    w.raw(static_cast<uint8_t>(c.kind));
    // at() throws if the name is absent, so `index` must come from nameTable() on the same replay.
    w.raw(c.name.empty() ? kNoName : index.at(c.name));
    w.raw(c.x);
    w.raw(c.y);
    w.raw(static_cast<uint8_t>(c.held ? 1 : 0));
}

void writeCalls(Writer& w, const std::vector<InputCall>& calls, const std::map<std::string, uint16_t>& index) {
    w.raw(static_cast<uint32_t>(calls.size()));
    for (const InputCall& c : calls) writeCall(w, c, index);
}

void writePrefs(Writer& w, const Replay& r) {
    w.raw(static_cast<uint32_t>(r.prefs.size()));
    for (const auto& [key, v] : r.prefs) {
        w.text(key);
        // The enum's numeric value goes into the file and readPref() matches it as 0, 1 or 2, so
        // reordering PrefValue::Type would change the format.
        w.raw(static_cast<uint8_t>(v.type));
        switch (v.type) {
            case PrefValue::Type::Int: w.raw(static_cast<int32_t>(v.i)); break;
            case PrefValue::Type::Float: w.raw(v.f); break;
            case PrefValue::Type::String: w.text(v.s); break;
        }
    }
}

// The fewest bytes an item can take, used by Reader::count(). A call is always 12: kind, name
// index, x, y and held flag. A run is at least 13: repeat, seconds, still flag and the count of
// its calls, which may be 0.
constexpr size_t kCallBytes = 1 + 2 + 4 + 4 + 1;
constexpr size_t kRunBytes = 4 + 4 + 1 + 4;

// Reads the raw fields first and converts them only after checking. The kind must be known before
// it becomes an enum, and the name must be kNoName or a place in the table: with 3 names, 0 to 2
// pass and 3 is refused. Flags are read as a byte because an arbitrary byte copied into a bool
// would be undefined behaviour.
bool readCall(Reader& in, const std::vector<std::string>& names, InputCall& c) {
    uint8_t kind = 0, held = 0;
    uint16_t name = 0;
    if (!in.raw(kind, "an input call") || !in.raw(name, "an input call") || !in.raw(c.x, "an input call") ||
        !in.raw(c.y, "an input call") || !in.raw(held, "an input call"))
        return false;
    if (kind >= InputCall::kKinds) return in.bad("an input call of unknown kind " + std::to_string(kind));
    if (name != kNoName && name >= names.size())
        return in.bad("an input call names entry " + std::to_string(name) + " of " + std::to_string(names.size()));
    if (held > 1) return in.bad("an input call's held flag is " + std::to_string(held));
    if (!in.finite(c.x, -Replay::kMaxInput, Replay::kMaxInput, "an input value") ||
        !in.finite(c.y, -Replay::kMaxInput, Replay::kMaxInput, "an input value"))
        return false;
    c.kind = static_cast<InputCall::Kind>(kind);
    c.name = name == kNoName ? std::string() : names[name];
    c.held = held == 1;
    return true;
}

bool readCalls(Reader& in, const std::vector<std::string>& names, std::vector<InputCall>& out) {
    uint32_t n = 0;
    if (!in.count(n, Replay::kMaxCallsPerFrame, kCallBytes, "input calls")) return false;
    out.resize(n);
    for (InputCall& c : out)
        if (!readCall(in, names, c)) return false;
    return true;
}

bool readPref(Reader& in, std::pair<std::string, PrefValue>& p) {
    uint8_t type = 0;
    if (!in.text(p.first, 256, "a stored key") || !in.raw(type, "a stored value")) return false;
    PrefValue& v = p.second;
    switch (type) {
        case 0: {
            int32_t i = 0;
            if (!in.raw(i, "a stored value")) return false;
            v.type = PrefValue::Type::Int;
            v.i = i;
            return true;
        }
        case 1:
            v.type = PrefValue::Type::Float;
            // The bounds lie just beyond the largest float, so every finite value passes and only
            // NaN and the infinities are refused.
            return in.raw(v.f, "a stored value") && in.finite(v.f, -3.5e38, 3.5e38, "a stored float");
        case 2: v.type = PrefValue::Type::String; return in.text(v.s, Replay::kMaxText, "a stored string");
        default: return in.bad("a stored value of unknown type " + std::to_string(type));
    }
}

// Magic and format come before the rest because the layout of what follows depends on them.
// decodeReplay() runs this twice, so it must depend on nothing but the reader and `r`.
bool readHead(Reader& in, Replay& r) {
    char magic[8];
    for (char& c : magic)
        if (!in.raw(c, "the header")) return false;
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) return in.bad("not a replay (wrong magic)");
    uint16_t format = 0;
    if (!in.raw(format, "the header")) return false;
    if (format != Replay::kFormat)
        return in.bad("a replay of format " + std::to_string(format) + ", this game reads format " +
                      std::to_string(Replay::kFormat));
    uint8_t online = 0;
    if (!in.text(r.build, 256, "the build") || !in.text(r.scene, 64, "the scene") || !in.raw(r.level, "the level") ||
        !in.raw(r.seed, "the seed") || !in.raw(r.time, "the clocks") || !in.raw(r.unscaledTime, "the clocks") ||
        !in.raw(r.frameCount, "the clocks") || !in.raw(r.timeScale, "the clocks") ||
        !in.raw(r.physicsCarry, "the clocks") || !in.raw(online, "the services"))
        return false;
    if (online > 1) return in.bad("the services flag is " + std::to_string(online));
    r.online = online == 1;
    return in.finite(r.level, 0, 1000, "the level") && in.finite(r.time, 0, 1e10, "the game time") &&
           in.finite(r.unscaledTime, 0, 1e10, "the real time") &&
           in.finite(static_cast<double>(r.frameCount), 0, 1e12, "the frame count") &&
           in.finite(r.timeScale, 0, 100, "the time speed") && in.finite(r.physicsCarry, 0, 1, "the physics carry");
}

bool readBody(Reader& in, Replay& r) {
    uint32_t n = 0;
    // The smallest stored value takes 9 bytes: the length of an empty key, the type byte, and 4
    // bytes for an int, a float or the length of an empty string.
    if (!in.count(n, Replay::kMaxPrefs, 4 + 1 + 4, "stored values")) return false;
    r.prefs.resize(n);
    for (auto& p : r.prefs)
        if (!readPref(in, p)) return false;
    if (!in.text(r.world, Replay::kMaxText, "the service world")) return false;
    // The table has to be read before any call, since readCall() checks its indices against it and
    // copies the names out.
    std::vector<std::string> names;
    if (!in.count(n, Replay::kMaxNames, 4, "input names")) return false;
    names.resize(n);
    for (std::string& s : names)
        if (!in.text(s, 256, "an input name")) return false;
    if (!readCalls(in, names, r.start)) return false;
    if (!in.count(n, Replay::kMaxFrames, kRunBytes, "frame runs")) return false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < n; ++i) {
        ReplayFrame f;
        uint32_t repeat = 0;
        uint8_t still = 0;
        if (!in.raw(repeat, "a frame run") || !in.raw(f.dt, "a frame run") || !in.raw(still, "a frame run"))
            return false;
        // A run of zero frames is refused, and so is a total over the limit. The limit applies to
        // the sum of the repeats, not to the number of runs: two runs of 3 and 2 count as 5. The
        // sum is 64 bits wide and checked at each run, so it cannot wrap.
        if (repeat == 0 || (total += repeat) > Replay::kMaxFrames)
            return in.bad("the frames number " + std::to_string(total) + ", not 1 to " +
                          std::to_string(Replay::kMaxFrames));
        if (still > 1) return in.bad("a frame's still flag is " + std::to_string(still));
        if (!in.finite(f.dt, 0, Replay::kMaxDt, "a frame's seconds")) return false;
        f.still = still == 1;
        if (!readCalls(in, names, f.calls)) return false;
        // A repeated run would play its input once per frame, so frames with calls must stand
        // alone; appendFrame() keeps to this by merging only frames without calls.
        if (repeat > 1 && !f.calls.empty()) return in.bad("a run of frames with input");
        f.repeat = repeat;
        r.frames.push_back(std::move(f));
    }
    return in.text(r.outcome, Replay::kMaxText, "the outcome");
}

}  // namespace

// Extends the last run when neither side has calls and both the seconds and the still flag are
// equal; otherwise it starts a new entry. A frame of 0.02 s with repeat 1 after a matching run of
// 4 makes that run 5. The seconds are compared exactly, so playback gets the very same steps.
void appendFrame(Replay& r, ReplayFrame f) {
    if (!r.frames.empty()) {
        ReplayFrame& last = r.frames.back();
        if (f.calls.empty() && last.calls.empty() && last.dt == f.dt && last.still == f.still &&
            last.repeat < Replay::kMaxFrames) {
            last.repeat += f.repeat;
            return;
        }
    }
    r.frames.push_back(std::move(f));
}

// Counts played frames, not stored runs, in 64 bits so that summing the repeats does not wrap.
uint64_t frameTotal(const Replay& r) {
    uint64_t n = 0;
    for (const ReplayFrame& f : r.frames) n += f.repeat;
    return n;
}

std::string encodeReplay(const Replay& r) {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.raw(Replay::kFormat);
    w.text(r.build);
    w.text(r.scene);
    w.raw(r.level);
    w.raw(r.seed);
    w.raw(r.time);
    w.raw(r.unscaledTime);
    w.raw(r.frameCount);
    w.raw(r.timeScale);
    w.raw(r.physicsCarry);
    w.raw(static_cast<uint8_t>(r.online ? 1 : 0));
    writePrefs(w, r);
    w.text(r.world);
    std::map<std::string, uint16_t> index;
    // Built before anything that refers to a name is written, as this call also fills `index`.
    std::vector<std::string> names = nameTable(r, index);
    w.raw(static_cast<uint32_t>(names.size()));
    for (const std::string& s : names) w.text(s);
    writeCalls(w, r.start, index);
    w.raw(static_cast<uint32_t>(r.frames.size()));
    for (const ReplayFrame& f : r.frames) {
        w.raw(f.repeat);
        w.raw(f.dt);
        w.raw(static_cast<uint8_t>(f.still ? 1 : 0));
        writeCalls(w, f.calls, index);
    }
    w.text(r.outcome);
    // The argument is computed before raw() appends, so the sum covers everything written so far
    // and not itself.
    w.raw(fnv1a(w.out));
    return w.out;
}

std::optional<Replay> decodeReplay(std::string_view bytes, std::string& error) {
    if (bytes.size() > Replay::kMaxBytes) {
        error = "the file is larger than " + std::to_string(Replay::kMaxBytes) + " bytes";
        return std::nullopt;
    }
    Reader in(bytes);
    Replay r;
    // This first pass over the head only picks the error: a file that is no replay, or one of
    // another format, is reported as such and not as damaged. Its values are dropped, because here
    // the reader can still run on into the check sum.
    if (!readHead(in, r)) {
        error = in.error;
        return std::nullopt;
    }
    // The subtraction below needs at least the eight bytes of the sum.
    if (bytes.size() < sizeof(uint64_t)) {
        error = "the file ends inside the header";
        return std::nullopt;
    }
    // The check sum first: a damaged body is refused as damaged, whatever it would parse as.
    std::string_view body = bytes.substr(0, bytes.size() - sizeof(uint64_t));
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + body.size(), sizeof sum);
    if (sum != fnv1a(body)) {
        error = "the file is damaged (its check sum does not match)";
        return std::nullopt;
    }
    // The second pass sees only the bytes the sum covers, so a field that would reach into the
    // check sum counts as cut short.
    Reader inBody(body);
    r = Replay{};
    if (!readHead(inBody, r) || !readBody(inBody, r)) {
        error = inBody.error;
        return std::nullopt;
    }
    // A matching sum does not prove the layout was understood, so leftover bytes are refused too.
    if (inBody.left() != 0) {
        error = std::to_string(inBody.left()) + " bytes follow the replay";
        return std::nullopt;
    }
    return r;
}

std::optional<Replay> readReplay(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // Tested before opening, since opening a pipe could block and a device may have no end. stat()
    // follows links, so a link to a regular file is accepted.
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > Replay::kMaxBytes) {
        error = path + ": larger than " + std::to_string(Replay::kMaxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    std::string bytes;
    // One byte more than allowed: if the file grew after stat(), the extra byte makes
    // decodeReplay() refuse it as too large rather than read a cut-off copy. A file that fails to
    // open yields zero bytes and is reported as ending inside the header.
    bytes.resize(Replay::kMaxBytes + 1);
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(f.gcount()));
    auto r = decodeReplay(bytes, error);
    if (!r) error = path + ": " + error;
    return r;
}

// Writes to a neighbouring ".part" file and renames it over `path`, so an earlier replay there
// stays whole until the new one takes its place. The inner block ends the stream's life, which
// closes the file before the rename.
bool writeReplay(const std::string& path, const Replay& replay, std::string& error) {
    std::string part = path + ".part";
    {
        std::string bytes = encodeReplay(replay);
        // Checked before the file is opened, so a replay that readReplay() would refuse for its
        // size leaves the disk untouched.
        if (bytes.size() > Replay::kMaxBytes) {
            error = "the replay would be " + std::to_string(bytes.size()) + " bytes, more than a replay may be";
            return false;
        }
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            error = "cannot write " + part;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        // The message is built first because remove() overwrites `ec`.
        error = "cannot rename " + part + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace rs
