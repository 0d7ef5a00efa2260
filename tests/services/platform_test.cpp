// The service world's shape, the analytics table and its funnel, the picture download.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/get_image_from_url.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/analytics_client.h"
#include "platform/analytics_report.h"
#include "platform/http_image.h"
#include "platform/service_clock.h"
#include "platform/service_world.h"
#include "services_fixture.h"

namespace rs::test {
namespace {

// Tests the scripted service world, the analytics funnel, the picture download and the component
// that shows the downloaded picture. ServiceWorld, ServiceClock and AnalyticsClient are shared
// objects reached through get(), so tests put them in a known state before relying on them.
// Downloads run against TinyServer, a thread in this process, while the answer helper feeds
// headers and body from strings into PictureResponse without a socket. The last test joins the
// parts: world settings supply the links, the engine runs frames and the component fetches from
// TinyServer.
TEST(ServiceWorld, ScriptsChangeItWithinItsShape) {
    ServiceWorld& w = ServiceWorld::get();
    // Exactly 64 levels is the deepest value accepted below; 2000 is far past the bound.
    const std::string nested64 = std::string(64, '[') + std::string(64, ']');
    const std::string nested2000 = std::string(2000, '[') + std::string(2000, ']');
    std::string longPath = "remote.values";
    // The path has its own bound: a short one such as remote.values.a.b is accepted, while 2000
    // further steps are refused.
    for (int i = 0; i < 2000; ++i) longPath += ".a";
    struct Case {
        const char* path;
        const char* value;
        bool ok;
    };
    // Values may be bare words or quoted JSON strings. The limits are pinned from both sides: a
    // latency of 86400 is accepted and 86400.5 refused, and 1e999, which is too large for a
    // double, is refused as well.
    for (Case c : {Case{"admob.rewarded.fill", "false", true},
                   Case{"unity.interstitial.show", "skipped", true},
                   Case{"remote.fetch", "throttled", true},
                   Case{"remote.values.Ads_Priority", "2", true},
                   Case{"remote.FiveAdsRewardPanel", "true", true},
                   Case{"consent.status", "\"not-required\"", true},
                   Case{"net", "false", true},
                   Case{"admob.rewarded.fill", "maybe", false},
                   Case{"unity.banner.fill", "true", false},
                   Case{"remote.fetch", "sometimes", false},
                   Case{"admob.interstitial.latency", "-1", false},
                   Case{"audience.native", "{}", false},
                   Case{"flap.period", "20", true},
                   Case{"flap.offline", "-1", false},
                   Case{"admob.interstitial.latency", "86400", true},
                   Case{"admob.interstitial.latency", "86400.5", false},
                   Case{"consent.dismissAfter", "1e999", false},
                   Case{"remote.latency", "1e308", false},
                   Case{"remote.x", nested64.c_str(), true},
                   Case{"remote.x", nested2000.c_str(), false},
                   Case{"remote.values.a.b", "1", true},
                   Case{longPath.c_str(), "1", false},
                   Case{"nothing", "1", false}}) {
        SCOPED_TRACE(c.path);
        // Each case starts from a fresh world, so an accepted change cannot help or hinder the
        // next one.
        w.reset(true);
        std::string error;
        EXPECT_EQ(w.set(c.path, c.value, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    w.reset(true);
    std::string error;
    ASSERT_TRUE(w.set("remote.FiveAdsRewardPanel", "true", error));
    // A name set directly under remote lands under remote.values, so both spellings reach the same
    // setting.
    EXPECT_EQ(w.at("remote.values.FiveAdsRewardPanel"), true);
    EXPECT_EQ(w.text("unity.rewarded.show"), "completed");
    EXPECT_DOUBLE_EQ(w.seconds("admob.rewarded.duration"), 15);
    EXPECT_DOUBLE_EQ(w.seconds("admob.appOpen.duration"), 5);
}

TEST(ServiceWorld, AFlappingConnectionIsDownForTheEndOfEachPeriodOfTheServiceClock) {
    ServiceWorld& w = ServiceWorld::get();
    ServiceClock& clock = ServiceClock::get();
    std::string error;
    struct Case {
        const char* world;
        // The times are absolute and must rise within a case, because the clock is moved by the
        // difference from now.
        std::vector<std::pair<double, bool>> reachable;  // service clock time, net()
    };
    // With period 10 and offline 3 the connection is down from 7 to 10 in each period. Time 27.5
    // is 7.5 into the third period, so it is down. An offline or period of 0 means no flapping, an
    // offline longer than the period means down throughout, and net false wins over any flapping.
    for (const Case& c : {
             Case{R"({"flap": {"period": 10, "offline": 3}})",
                  {{0, true}, {6.9, true}, {7.1, false}, {9.9, false}, {10.1, true}, {27.5, false}}},
             Case{R"({"flap": {"period": 10, "offline": 0}})", {{0, true}, {9.5, true}}},
             Case{R"({"flap": {"period": 0, "offline": 3}})", {{0, true}, {9.5, true}}},
             Case{R"({"flap": {"period": 4, "offline": 9}})", {{0, false}, {2, false}}},
             Case{R"({"net": false, "flap": {"period": 10, "offline": 3}})", {{0, false}, {1, false}}},
         }) {
        SCOPED_TRACE(c.world);
        ASSERT_TRUE(w.loadJson(nlohmann::json::parse(c.world), error)) << error;
        // Back to zero, so that the first time in each case is measured from the start of a
        // period.
        clock.clear();
        for (auto [at, online] : c.reachable) {
            clock.advance(at - clock.now());
            EXPECT_EQ(w.net(), online) << "at " << at;
        }
    }
    // The clock and the world are shared, so the flapping must not carry over into later tests.
    clock.clear();
    w.reset(true);
}

TEST(ServiceWorld, AWorldFileIsLaidOverTheDefaultsOrRefusedWhole) {
    auto dir = std::filesystem::temp_directory_path() / "ringshot_world_test";
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is handed back.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // Takes a std::string so that a NUL inside the text is written too; the const char* version
    // above would stop at it.
    auto writeBytes = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    ServiceWorld& w = ServiceWorld::get();
    std::string error;
    w.reset(false);
    ASSERT_TRUE(
        w.load(write("ok.json", R"({"admob": {"banner": {"fill": false}}, "remote": {"values": {"x": 1}}})"), error))
        << error;
    // The file names neither net nor the rewarded fill, so both keep their defaults, while the
    // banner fill it does name is changed.
    EXPECT_TRUE(w.net());
    EXPECT_FALSE(w.flag("admob.banner.fill"));
    EXPECT_TRUE(w.flag("admob.rewarded.fill"));
    // Four kinds of refusal: broken JSON, a top level that is not an object, a value of the wrong
    // type and an unknown section.
    for (const char* bad : {"{", "[1]", R"({"admob": {"init": "yes"}})", R"({"facebook": {}})"}) {
        SCOPED_TRACE(bad);
        // Cleared so that the text found afterwards must come from this load.
        error.clear();
        EXPECT_FALSE(w.load(write("bad.json", bad), error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(w.flag("admob.banner.fill"));  // the last good world stays
    }
    // A file too large or with a line too long is refused before it is parsed.
    const std::string longLine =
        R"({"remote": {"values": {"CrossPromotionImageLink": ")" + std::string(64 * 1024 + 10, 'a') + "\"}}}";
    // Four bytes over 1048576. Its middle line is also longer than the line limit, yet the size is
    // the reason expected, so the size has to be checked first.
    const std::string tooLarge = "{\n" + std::string(1024 * 1024, ' ') + "\n}";
    // Brackets nested past the bound would end the game on its stack when the world is copied.
    std::string deep = R"({"remote": {"values": {"x": )";
    // 200 lines of 1000 brackets each way nest 200000 deep. Split up like this, the lines stay
    // under the line limit and the whole is about 400 kB, so only the nesting bound can refuse it.
    for (int i = 0; i < 200; ++i) deep += std::string(1000, '[') + "\n";
    for (int i = 0; i < 200; ++i) deep += std::string(1000, ']') + "\n";
    deep += "}}}";
    // The explicit length of 24 keeps the NUL in the text: 14 bytes of valid JSON, the NUL as byte
    // 15, then 9 more.
    for (const auto& [text, why] :
         {std::pair{longLine, "line 1 is longer than 65536 characters"}, std::pair{tooLarge, "more than 1048576 bytes"},
          std::pair{deep, "nested deeper than 64 levels"},
          // The parser would stop at the NUL and take what follows with it.
          std::pair{std::string("{\"net\": false}\0{\"garbage", 24), "a NUL byte at byte 15"},
          std::pair{std::string(R"({"net": false} {"x": 1})"), "not valid JSON"}}) {
        error.clear();
        EXPECT_FALSE(w.load(writeBytes("big.json", text), error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    EXPECT_FALSE(w.load((dir / "missing.json").string(), error));
    // The world file in the data folder has to pass the same checks.
    std::string shipped = dataDir() + "/services.json";
    EXPECT_TRUE(w.load(shipped, error)) << error;
    std::filesystem::remove_all(dir);
}

TEST(ServicesAnalytics, EventsGoToTheTableAndTheFunnelIsReadBack) {
    Log::setEcho(false);
    Log::clear();
    auto dir = std::filesystem::temp_directory_path() / "ringshot_analytics_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string db = (dir / "analytics.db").string();
    AnalyticsClient& a = AnalyticsClient::get();
    a.reset();
    a.openStore(db);
    // Some endings carry another prefix for the same mode: the InDoor failures count for
    // Shooting_Range and the OutDoor one for Shooting_Tournament. The win on level 1 is logged
    // under two names.
    for (const char* e :
         {"Shooting_Range_Level_Start_1", "Shooting_Range_Level_Fail_1", "InDoor_Shooting_Level_Fail_By_TimeOver1",
          "Shooting_Range_Level_Start_1", "Shooting_Range_Level_Won_1", "InDoor_Shooting_Level_Won1",
          "Shooting_Tournament_Level_Start_3", "Shooting_Tournament_Level_Fail_3",
          "OutDoor_Shooting_Level_Fail_By_TimeOver3", "Shooting_Range_Level_Start_2", "Shooting_Range_Level_Fail_2",
          "InDoor_Shooting_Level_Fail_By_Ammo2", "bad name", "bad name"})
        a.logEvent(e);
    a.flush();
    // A name against the rules is told once.
    int told = 0;
    for (auto& l : Log::lines()) told += l.find("\"bad name\" breaks the naming rules") != std::string::npos;
    // Breaking the rules does not keep an event out: both copies are among the 14 names read back
    // below.
    EXPECT_EQ(told, 1);
    a.openStore("");  // closes the table

    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(readEventNames(db, names, error)) << error;
    EXPECT_EQ(names.size(), 14u);
    Funnel f = funnelFromEvents(names);
    const FunnelRow& r1 = f[{"Shooting_Range", 1}];
    EXPECT_EQ(r1.starts, 2);
    // Two win events were logged for this level, but only one counts, so 1 win over 2 starts gives
    // the rate of 0.5.
    EXPECT_EQ(r1.wins, 1);
    EXPECT_EQ(r1.fails, 1);
    EXPECT_EQ(r1.failsByTime, 1);
    EXPECT_DOUBLE_EQ(r1.winRate(), 0.5);
    // The extra parentheses are needed: braces do not shield a comma from the preprocessor, which
    // would otherwise split this into three macro arguments.
    EXPECT_EQ((f[{"Shooting_Range", 2}].failsByAmmo), 1);
    EXPECT_EQ((f[{"Shooting_Tournament", 3}].failsByTime), 1);
    std::ostringstream csv;
    writeFunnelCsv(f, csv);
    // The columns after mode and level are starts, wins, fails, fails by time, fails by ammo and
    // win rate.
    EXPECT_NE(csv.str().find("Shooting_Range,1,2,1,1,1,0,0.5000"), std::string::npos) << csv.str();

    // The command line's report reads the table beside the store.
    std::ostringstream out;
    EXPECT_EQ(services::printReport((dir / "prefs.db").string(), (dir / "funnel.csv").string(), out), 0);
    EXPECT_NE(out.str().find("Shooting_Tournament"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "funnel.csv"));
    std::filesystem::remove_all(dir);
}

// A one-connection-at-a-time HTTP server on 127.0.0.1 that answers by path.
class TinyServer {
public:
    TinyServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, and getsockname below reads back which it was.
        // Tests thus need no fixed port.
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 8);
        // Started last, when the socket is already listening and the port is known. A client that
        // connects before the first accept simply waits in the backlog.
        thread_ = std::thread([this] { serve(); });
    }
    ~TinyServer() {
        // The order matters. The flag ends the wait in /slow, the shutdown wakes a blocked accept,
        // and the join comes last because destroying a thread that is still joinable terminates
        // the program.
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Chooses a status and a body by path, then sends both in one common form. The status text may
    // carry further header lines after a line break, which is how Location and Content-Type get
    // in.
    void serve() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[2048];
            // A single read is enough for the short GET requests the tests make, since only the
            // request line is used.
            ssize_t n = recv(c, buf, sizeof buf - 1, 0);
            std::string req(buf, n > 0 ? static_cast<size_t>(n) : 0);
            // Skips the four characters of "GET " and takes everything up to the next space.
            std::string path = req.substr(4, req.find(' ', 4) - 4);
            std::string status = "200 OK", body;
            if (path == "/ok.png")
                body = png();
            else if (path == "/big.png")
                body = std::string(6 * 1024 * 1024, 'x');
            else if (path == "/text")
                body = "not a picture";
            else if (path == "/moved") {
                status = "302 Found\r\nLocation: file:///etc/passwd";
            } else if (path.rfind("/hop", 0) == 0 && path != "/hop0") {
                // Each hop points to the number below, so /hop3 takes exactly 3 redirects to reach
                // the picture at /hop0.
                status = "302 Found\r\nLocation: /hop" + std::to_string(std::stoi(path.substr(4)) - 1);
            } else if (path == "/hop0") {
                body = png();
            } else if (path == "/page") {
                status = "200 OK\r\nContent-Type: text/html";
                // A valid picture under a page's type, so only the declared type can be the reason
                // to refuse it.
                body = png();
            } else if (path == "/slow") {
                // Headers, then nothing: the download gives up at its time limit.
                std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n";
                send(c, head.data(), head.size(), MSG_NOSIGNAL);
                // Waits up to 40 times 50 ms, or 2 seconds, which outlasts the 1 second limit the
                // test sets. Checking the flag at every step keeps the destructor from waiting for
                // the rest.
                for (int i = 0; i < 40 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                close(c);
                // This connection is already answered and closed, so the common answer below must
                // be skipped.
                continue;
            } else
                status = "404 Not Found";
            std::string head = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n";
            send(c, head.data(), head.size(), MSG_NOSIGNAL);
            // The client may hang up early, as with a body that is too large. MSG_NOSIGNAL turns
            // that into an error return instead of a SIGPIPE that would end the test program.
            send(c, body.data(), body.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

public:
    // A 1 x 1 red picture.
    static std::string png() {
        static const unsigned char bytes[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
            0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
            0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18,
            0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        // The length is given because the bytes contain zeros, where a plain C string would end.
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(ServicesDownload, APictureIsFetchedAndCheckedBeforeUse) {
    TinyServer server;
    std::string error;
    auto img = downloadImageNow(server.url("/ok.png"), error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->width, 1);
    EXPECT_EQ(img->height, 1);
    // One pixel at four bytes, so 1 x 1 x 4.
    ASSERT_EQ(img->rgba.size(), 4u);
    EXPECT_EQ(img->rgba[0], 255);
    struct Case {
        std::string url;
        const char* error;
    };
    // The redirect case has an empty expected text, which every message contains, so there only
    // the refusal itself is tested.
    for (const Case& c :
         {Case{server.url("/missing"), "404"}, Case{server.url("/big.png"), "larger than"},
          Case{server.url("/text"), "not a picture"}, Case{server.url("/moved"), ""},
          Case{"file:///etc/passwd", "not an http or https address"}, Case{"", "not an http or https address"}}) {
        SCOPED_TRACE(c.url);
        error.clear();
        EXPECT_FALSE(downloadImageNow(c.url, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The answer as libcurl hands it over, header line by header line, then the body.
std::optional<DownloadedImage> answer(const std::string& headers, const std::string& body, std::string& error,
                                      bool truncated = false, HttpLimits limits = {}) {
    PictureResponse r(limits);
    bool going = true;
    // Stops as soon as a header is refused, as a transfer would be aborted at that point.
    for (size_t pos = 0; going && pos < headers.size();) {
        // Each piece keeps its line break: "HTTP/2 200" arrives as 12 bytes, then the blank line
        // as 2. If no break is left, the minimum picks the last character and the rest goes over
        // whole.
        size_t end = std::min(headers.find('\n', pos), headers.size() - 1) + 1;
        going = r.header(std::string_view(headers).substr(pos, end - pos));
        pos = end;
    }
    // The result can be ignored because finish reports the reason for a refusal, whether it came
    // from the headers or the body.
    if (going) (void)r.body(body.data(), body.size());
    return r.finish(truncated, error);
}

TEST(ServicesDownload, TheAnswerIsCheckedBeforeThePictureIsDecoded) {
    const std::string png = TinyServer::png();
    struct Case {
        const char* name;
        std::string headers, body;
        bool truncated;
        const char* error;  // nullptr: the picture decodes
    };
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n";
    // The bad cases mostly carry a valid picture, so the refusal must come from the headers. After
    // redirects, only the final answer's status and type count, and header names and types match
    // in either case. The length 5242881 is one byte over 5 MiB, and the longer one checks that a
    // number past 64 bits does not wrap to a small one.
    const Case cases[] = {
        {"a picture", ok, png, false, nullptr},
        {"untyped bytes", "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n", png, false, nullptr},
        {"no type", "HTTP/2 200\r\n\r\n", png, false, nullptr},
        {"after redirects",
         "HTTP/1.1 302 Found\r\nLocation: /a\r\nContent-Type: text/html\r\n\r\n"
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\ncontent-type: IMAGE/PNG; q=1\r\n\r\n",
         png, false, nullptr},
        {"cut short", ok, png.substr(0, 20), true, "cut short"},
        {"not found", "HTTP/1.1 404 Not Found\r\n\r\n", "gone", false, "HTTP/1.1 404"},
        {"a redirect left over", "HTTP/1.1 301 Moved\r\n\r\n", "", false, "HTTP/1.1 301"},
        {"a page", "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n", png, false, "text/html"},
        {"too long, as told", "HTTP/1.1 200 OK\r\nContent-Length: 5242881\r\n\r\n", png, false, "larger than"},
        {"too long, past 64 bits", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", png, false,
         "larger than"},
        {"too long, as sent", "HTTP/1.1 200 OK\r\n\r\n", std::string(5 * 1024 * 1024 + 1, 'x'), false, "larger than"},
        {"a malformed status", "HTTP/1.1 2x0 OK\r\n\r\n", png, false, "malformed status"},
        {"no status", "Content-Type: image/png\r\n\r\n", png, false, "no HTTP answer"},
        {"not a picture", ok, "not a picture", false, "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto img = answer(c.headers, c.body, error, c.truncated);
        if (!c.error) {
            ASSERT_TRUE(img) << error;
            EXPECT_EQ(img->width, 1);
            EXPECT_EQ(img->rgba.size(), 4u);
        } else {
            EXPECT_FALSE(img);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // A PNG whose data chunk is empty: the decoder refuses it without reading past anything
    // (this runs under the sanitizers too).
    std::string emptyChunk = png.substr(0, 33) + std::string("\0\0\0\0IDAT\0\0\0\0", 12) + png.substr(33);
    std::string error;
    // The splice at byte 33 falls right after the 8-byte signature and the 25-byte header chunk,
    // so the empty data chunk comes before the real one.
    auto img = answer(ok, emptyChunk, error);
    // Either outcome is accepted, a picture or a refusal, as long as a refusal gives its reason.
    EXPECT_TRUE(img || !error.empty());
    // A data chunk that claims a gigabyte in a few bytes: the decoder would ask for all of it before
    // finding the data missing; its allocations are bounded by what a picture within the limits needs.
    const std::string claim = png.substr(0, 33) + std::string("\x3f\xff\xff\xf0IDAT\x08\xd7", 10) + png.substr(33);
    error.clear();
    EXPECT_FALSE(answer(ok, claim, error));
    // The claimed length is 0x3ffffff0, or 1073741808 bytes. This message shows that the
    // allocation was turned down, not that the missing data was noticed later.
    EXPECT_NE(error.find("Out of memory"), std::string::npos) << error;
    // A JPEG whose Huffman table counts 270 codes: the decoder would write past its 256-code table.
    std::string jpeg("\xFF\xD8\xFF\xC4\x00\x13\x00", 7);
    // Fifteen counts of 1 and one of 255 make the 270 codes. The segment length of 0x13 is 19: 2
    // for itself, 1 for the table id and 16 for the counts.
    jpeg += std::string(15, '\x01') + std::string("\xFF", 1) + std::string(272, '\x00') + "\xFF\xD9";
    error.clear();
    EXPECT_FALSE(answer("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n\r\n", jpeg, error));
    EXPECT_NE(error.find("Huffman tables do not add up"), std::string::npos) << error;
    // Only PNG and JPEG are decoded: a GIF is refused as not a picture.
    error.clear();
    const std::string gif("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
    EXPECT_FALSE(answer("HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n\r\n", gif, error));
    EXPECT_NE(error.find("not a picture"), std::string::npos) << error;
}

TEST(ServicesDownload, RedirectsAreFollowedAtMostThreeTimes) {
    TinyServer server;
    std::string error;
    EXPECT_TRUE(downloadImageNow(server.url("/hop3"), error)) << error;
    // One hop more than the limit: the fourth redirect is the one refused.
    EXPECT_FALSE(downloadImageNow(server.url("/hop4"), error));
    EXPECT_NE(error.find("more than 3 redirects"), std::string::npos) << error;
    EXPECT_FALSE(downloadImageNow(server.url("/page"), error));
    EXPECT_NE(error.find("text/html, not a picture"), std::string::npos) << error;
    // The server promises 100 bytes and sends none, so only the time limit can end this one.
    EXPECT_FALSE(downloadImageNow(server.url("/slow"), error, {.timeoutSeconds = 1}));
    EXPECT_NE(error.find("timed out"), std::string::npos) << error;
}

// Adds nothing to the shared fixture; it gives these tests a group name of their own.
class CrossPromotion : public ServicesFixture {};

TEST_F(CrossPromotion, ThePictureShowsOnceDownloadedAndOpensOnlyWebLinks) {
    TinyServer server;
    struct Case {
        std::string image, store;
        bool shown;
        bool opened;
    };
    // Picture and link are judged apart: a missing picture still leaves the store link working,
    // and a picture that shows does not make a link of another scheme open.
    for (const Case& c : {Case{server.url("/ok.png"), "https://store.example/app", true, true},
                          Case{server.url("/missing"), "market://details?id=x", false, true},
                          Case{server.url("/ok.png"), "file:///etc/passwd", true, false}}) {
        SCOPED_TRACE(c.image + " " + c.store);
        // dump() adds the quotes and escapes that turn the address into JSON text, the form in
        // which world values are given.
        start({{"remote.values.CrossPromotionImageLink", nlohmann::json(c.image).dump()},
               {"remote.values.CrossPromotionStoreLink", nlohmann::json(c.store).dump()}});
        seconds(1);  // the link is taken when the picture's behaviour starts: after the fetch here
        auto& scene = engine().scenes().active();
        auto* holder = scene.createObject("CrossPromo");
        auto* pictureObj = scene.createObject("Picture", holder);
        auto* raw = pictureObj->addComponent<RawImage>();
        auto* g = holder->addComponent<GetImageFromURL>();
        g->rawImage = raw;
        // The download is real: give it real time, frame by frame.
        for (int i = 0; i < 400 && raw->texture.empty() && !Log::contains("HTTP/1.1 404"); ++i) {
            runner->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more frame, so that a result which arrived in the last round has taken effect before
        // the check.
        runner->frames(1);
        EXPECT_EQ(pictureObj->activeInHierarchy(), c.shown);
        if (c.shown) {
            EXPECT_NE(GetImageFromURL::picture(raw->texture), nullptr);
        }
        g->OpenStore();
        auto links = services::worldRecord()["linksOpened"];
        // A refused link must leave no record at all, while an accepted one is recorded exactly
        // once.
        EXPECT_EQ(links.size(), c.opened ? 1u : 0u) << links.dump();
    }
}

}  // namespace
}  // namespace rs::test
