// The replay file: what is written reads back the same, and damaged or hostile bytes are refused
// with a line that says why, never read past or allocated for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/replay_file.h"

namespace {

using rs::InputCall;
using rs::Replay;
using rs::ReplayFrame;
using Kind = InputCall::Kind;

// Exactly representable as a float. The bytes in front of it must not hold the same four-byte
// pattern, since the search takes the first match.
constexpr float kMarker = 12345.5f;  // an input value found again in the bytes

// Builds the replay that the damage cases edit by byte offset. The marker call has to stay the
// first call of its frame, because the cases take the four bytes before that call to be the
// frame's call count.
Replay sample() {
    Replay r;
    r.build = "ringshot-test";
    r.scene = "CanonShooting";
    r.level = 3;
    r.seed = 77;
    r.time = 12.5;
    r.unscaledTime = 13;
    r.frameCount = 700;
    r.physicsCarry = 0.004;
    // The order matters: the round-trip test looks up the string entry by index 2.
    r.prefs = {{"Gems", {.type = rs::PrefValue::Type::Int, .i = 40}},
               {"Sound", {.type = rs::PrefValue::Type::Float, .f = 0.5f}},
               {"Name", {.type = rs::PrefValue::Type::String, .s = "x"}}};
    r.online = true;
    r.world = R"({"net":true})";
    r.start = {{.kind = Kind::Axis, .name = "Mouse X", .x = 0.f}, {.kind = Kind::Pointer, .x = 5, .y = 6}};
    // Two equal frames without calls fold into one entry, so five appended frames give four
    // entries and frames[0] stands for two.
    rs::appendFrame(r, {.dt = 1 / 60.f});
    rs::appendFrame(r, {.dt = 1 / 60.f});
    rs::appendFrame(r, {.dt = 0.02f, .calls = {{.kind = Kind::Pointer, .x = kMarker, .y = 2, .held = true}}});
    rs::appendFrame(r, {.dt = 0.03f, .still = true});
    rs::appendFrame(r, {.dt = 0.017f,
                        .calls = {{.kind = Kind::Button, .name = "Jump", .held = true},
                                  {.kind = Kind::Key, .name = "Escape"},
                                  {.kind = Kind::Scroll, .x = -1},
                                  {.kind = Kind::Look, .x = 170.f, .y = -12.5f}}});
    r.outcome = R"({"gems":40})";
    return r;
}

// The check sum written again over edited bytes, so that the reader looks at what was edited.
std::string resum(std::string bytes) {
    // Start value and multiplier must match those of the encoder, or every case summed again would
    // fail on the check sum instead of the field it edits. The product wraps modulo 2^64.
    uint64_t h = 1469598103934665603ull;
    // Covers all but the last 8 bytes, where the sum itself lives. The input must be at least 8
    // bytes long.
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // change the upper bits of the sum.
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 1099511628211ull;
    }
    std::memcpy(bytes.data() + bytes.size() - 8, &h, 8);
    return bytes;
}

size_t markerAt(const std::string& bytes) {
    char m[4];
    std::memcpy(m, &kMarker, 4);
    // The length is given because the float's bytes include a zero, which would end a C string
    // early.
    size_t at = bytes.find(std::string(m, 4));
    EXPECT_NE(at, std::string::npos);
    return at;
}

// The type of v sets how many bytes are overwritten: uint16_t{2} at 8 replaces just the two format
// bytes after the eight-byte magic. The string is taken by value, so the caller's good bytes stay
// as they were.
template <class T>
std::string put(std::string bytes, size_t at, T v) {
    std::memcpy(bytes.data() + at, &v, sizeof v);
    return resum(bytes);
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    Replay r = sample();
    ASSERT_EQ(r.frames.size(), 4u) << "two quiet frames alike are one run";
    // Runs are counted by their repeat: 2 + 1 + 1 + 1.
    EXPECT_EQ(rs::frameTotal(r), 5u);
    std::string why;
    auto back = rs::decodeReplay(rs::encodeReplay(r), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->start, r.start);
    EXPECT_EQ(back->prefs.size(), 3u);
    EXPECT_EQ(back->prefs[2].second.s, "x");
    EXPECT_EQ(back->seed, 77u);
    // Compared exactly: 0.004 would come back different if it were narrowed to float on the way.
    EXPECT_EQ(back->physicsCarry, 0.004);
    EXPECT_EQ(back->world, r.world);
    EXPECT_EQ(back->outcome, r.outcome);
}

TEST(ReplayFile, DamagedAndHostileFilesAreRefusedSayingWhy) {
    const std::string good = rs::encodeReplay(sample());
    // A call takes 12 bytes: kind at call, name index at call + 1, x at call + 3, y at call + 7
    // and held at call + 11. The frame's 32-bit call count sits at call - 4.
    const size_t call = markerAt(good) - 3;  // kind, name index, then x
    Replay nanDt = sample();
    // Set on the frame directly and then encoded, so the bytes carry a valid sum and the refusal
    // has to come from the value check.
    nanDt.frames[0].dt = std::nanf("");
    Replay longDt = sample();
    longDt.frames[0].dt = 5.f;
    Replay nanTime = sample();
    nanTime.time = std::numeric_limits<double>::quiet_NaN();
    Replay negLevel = sample();
    negLevel.level = -4;
    std::string hugeRun = good;
    // Each case pairs bytes with a piece of the expected reason. Cases through put or resum carry
    // a matching sum and so reach the field checks. Cutting at call + 13 and summing again
    // overwrites the last 8 bytes, so the content ends at call + 5, two bytes into x. A count of
    // 4000 gets past the count limit but needs far more bytes than are left, while 0xFFFFFFF0
    // fails the limit itself.
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "ends inside the header"},
        {"wrong magic", "XSREPLAY" + good.substr(8), "wrong magic"},
        {"another format", put(good, 8, uint16_t{2}), "format 2"},
        {"cut in the header", good.substr(0, 11), "ends inside"},
        {"cut in the frames", good.substr(0, call + 5), "check sum"},
        {"cut and summed again", resum(good.substr(0, call + 13)), "end"},
        {"trailing bytes", resum(good.substr(0, good.size() - 8) + "junk" + good.substr(good.size() - 8)), "follow"},
        {"one bit flipped",
         [&] {
             // Not summed again, so the stored sum no longer matches; call + 4 is the second byte
             // of x.
             std::string b = good;
             b[call + 4] = static_cast<char>(b[call + 4] ^ 0x10);
             return b;
         }(),
         "check sum"},
        {"unknown call kind", put(good, call, uint8_t{9}), "unknown kind"},
        {"name index out of range", put(good, call + 1, uint16_t{500}), "names entry 500"},
        {"NaN input", put(good, call + 3, std::nanf("")), "input value"},
        {"huge input", put(good, call + 3, 1e30f), "input value"},
        {"held flag not 0 or 1", put(good, call + 11, uint8_t{7}), "held flag"},
        {"huge call count", put(good, call - 4, uint32_t{0xFFFFFFF0u}), "input calls count"},
        {"calls past the end", put(good, call - 4, uint32_t{4000}), "runs past the end"},
        {"NaN frame seconds", rs::encodeReplay(nanDt), "frame's seconds"},
        {"frame seconds too long", rs::encodeReplay(longDt), "frame's seconds"},
        {"NaN clock", rs::encodeReplay(nanTime), "game time"},
        {"negative level", rs::encodeReplay(negLevel), "the level"},
        {"oversize", std::string(Replay::kMaxBytes + 1, 'R'), "larger than"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(rs::decodeReplay(c.bytes, why)) << c.what;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
        // The reason must stay on one line.
        EXPECT_EQ(why.find('\n'), std::string::npos) << c.what;
    }
}

TEST(ReplayFile, AHugeRunOrFrameCountIsRefusedBeforeAnythingIsMade) {
    Replay r = sample();
    // Each run is within the limit by itself; only the total, kMaxFrames + 5, is over it. The
    // differing still flags keep them two distinct runs, and the file stays tiny however many
    // frames it claims.
    r.frames = {{.repeat = Replay::kMaxFrames, .dt = 0.01f}, {.repeat = 5, .dt = 0.01f, .still = true}};
    std::string why;
    EXPECT_FALSE(rs::decodeReplay(rs::encodeReplay(r), why));
    EXPECT_NE(why.find("frames number"), std::string::npos) << why;
    // The limit is inclusive: exactly kMaxFrames is accepted.
    r.frames = {{.repeat = Replay::kMaxFrames, .dt = 0.01f}};
    EXPECT_TRUE(rs::decodeReplay(rs::encodeReplay(r), why)) << why;
}

}  // namespace

namespace {

// Every feeding call passes the tap, which a recorder hooks and a playback closes.
TEST(InputTap, EveryFeedingCallPassesItAndAClosedTapKeepsItOut) {
    // Input state is shared by the whole process, so the test clears it before and after.
    rs::Input::reset();
    std::vector<InputCall> seen;
    std::vector<std::pair<float, float>> looks;
    rs::Input::setLookHandler([&](float yaw, float pitch) { looks.emplace_back(yaw, pitch); });
    bool open = false;
    // The return value decides whether the call takes effect: false keeps it out, true lets it
    // through.
    rs::Input::setTap([&](const InputCall& c) {
        seen.push_back(c);
        return open;
    });
    // One call of each kind, in the order of the Kind values; the loop below relies on seen[k]
    // having kind k.
    auto feedAll = [] {
        rs::Input::setAxis("Horizontal", 1.f);
        rs::Input::setButton("Jump", true);
        rs::Input::pressKey("Escape");
        rs::Input::setPointer({3.f, 4.f}, true);
        rs::Input::addScroll(2.f);
        rs::Input::setLook(30.f, -5.f);
    };
    feedAll();
    // Must stop the test on a mismatch, since the next line indexes seen up to kKinds.
    ASSERT_EQ(seen.size(), rs::InputCall::kKinds);
    for (uint8_t k = 0; k < rs::InputCall::kKinds; ++k) EXPECT_EQ(static_cast<uint8_t>(seen[k].kind), k);
    EXPECT_EQ(rs::Input::getAxis("Horizontal"), 0.f);
    EXPECT_FALSE(rs::Input::getButton("Jump") || rs::Input::pointerHeld() || rs::Input::getKeyDown("Escape"));
    EXPECT_TRUE(looks.empty());
    open = true;
    // Iterates over a copy, because a tap run by feed appends to seen and could reallocate it
    // under the loop.
    for (const InputCall& c : std::vector<InputCall>(seen)) rs::Input::feed(c);
    EXPECT_EQ(rs::Input::getAxis("Horizontal"), 1.f);
    EXPECT_TRUE(rs::Input::getButtonDown("Jump") && rs::Input::pointerDown() && rs::Input::getKeyDown("Escape"));
    EXPECT_EQ(rs::Input::scrollDelta(), 2.f);
    EXPECT_EQ(looks, (std::vector<std::pair<float, float>>{{30.f, -5.f}})) << "a look turns the view once, when fed";
    // The key press, the scroll and the look are momentary and leave nothing held.
    EXPECT_EQ(rs::Input::heldState().size(), 3u) << "an axis, a button and the pointer";
    // The tap and the look handler capture locals by reference, so both must be removed before the
    // test returns, or later input would call into dead variables.
    rs::Input::setTap(nullptr);
    rs::Input::setLookHandler(nullptr);
    rs::Input::reset();
}

}  // namespace
