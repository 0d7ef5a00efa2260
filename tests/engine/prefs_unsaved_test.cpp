// A store file that cannot be written during play (read-only, full disk, folder gone): the game
// goes on in memory, says once that progress is not being saved, tries the file again on the next
// change, and loses nothing that was saved. Each case runs in a child process, as an unprivileged
// user when the tests run as root (root ignores file modes), with its own file-size limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnsaved = "progress is not being saved";

// In a child: checks report on stderr and make the exit code 1.
struct Child {
    bool ok = true;
    void check(bool cond, const std::string& what) {
        if (!cond) {
            std::cerr << "failed: " << what << "\n";
            ok = false;
        }
    }
};

int logCount(const std::string& text) {
    int n = 0;
    for (const auto& line : rs::Log::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrefsUnsavedTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs_unsaved_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::permissions(dir_, fs::perms::all);  // the unprivileged child works in here
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs `body` in a child process; the test fails when the child reports a failed check.
    void inChild(const std::function<void(Child&)>& body) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
            rs::Log::setEcho(false);
            rs::Log::clear();
            Child c;
            body(c);
            _exit(c.ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's output above";
    }

    fs::path dir_;
};

TEST_F(PrefsUnsavedTest, ReadOnlyFileIsPlayedFromMemoryAndWrittenOnceItIsWritableAgain) {
    const std::string file = (dir_ / "prefs.db").string();
    inChild([&](Child& c) {
        {
            rs::PrefsStore p(file);
            p.setInt("Score", 500);
            p.setInt("LevelUnlock1", 7);
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string before = readBytes(file);
        {
            rs::PrefsStore p(file);
            c.check(p.getInt("Score") == 500 && p.getInt("LevelUnlock1") == 7, "the saved values are played");
            for (int i = 1; i <= 5; ++i) {
                p.setInt("Score", 500 + i);
                p.commit();
            }
            c.check(p.getInt("Score") == 505, "the game goes on in memory");
            c.check(logCount(kUnsaved) == 1, "said once that progress is not being saved");
            c.check(readBytes(file) == before, "the read-only file is untouched");

            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            p.setInt("Gems", 3);
            p.commit();
            c.check(!p.dirty(), "written on the next change once writable");
            c.check(rs::Log::contains("saving to " + file + " again"), "says saving works again");
        }
        rs::PrefsStore again(file);
        c.check(again.getInt("Score") == 505 && again.getInt("Gems") == 3 && again.getInt("LevelUnlock1") == 7,
                "everything is in the file");
    });
}

// A read-only file is read without its WAL; with commits still in the WAL (a kill before the
// checkpoint) that read would be stale and later written back over them, so nothing is read.
TEST_F(PrefsUnsavedTest, ReadOnlyFileWithCommitsInItsWalIsNotPlayedStale) {
    const std::string file = (dir_ / "prefs.db").string();
    inChild([&](Child& c) {
        {
            rs::PrefsStore p(file);
            p.setInt("Score", 1);
        }
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        c.check(
            sqlite3_exec(db, "UPDATE prefs SET value = 2 WHERE key = 'Score'", nullptr, nullptr, nullptr) == SQLITE_OK,
            "a commit left in the WAL");
        sqlite3_close(db);
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        {
            rs::PrefsStore p(file);
            c.check(p.getInt("Score") == 0, "the stale value is not played");
            p.setInt("Gems", 3);
            p.commit();
            c.check(logCount(kUnsaved) == 1, "said once that progress is not being saved");
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            p.setInt("Gems", 4);
            p.commit();
            c.check(!p.dirty(), "written once writable");
        }
        rs::PrefsStore again(file);
        c.check(again.getInt("Score") == 2 && again.getInt("Gems") == 4, "the commit in the WAL is kept");
    });
}

TEST_F(PrefsUnsavedTest, FullDiskKeepsChangesAndLosesNothingSaved) {
    const std::string file = (dir_ / "prefs.db").string();
    inChild([&](Child& c) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing us
        rs::PrefsStore p(file);
        p.setInt("Score", 40);
        p.setString("Cannon1Btn", "Cannon1Btn1");
        p.commit();
        c.check(!p.dirty(), "the first commit is written");

        rlimit small{64 * 1024, RLIM_INFINITY};
        c.check(setrlimit(RLIMIT_FSIZE, &small) == 0, "file-size limit set");
        for (int i = 0; i < 5; ++i) {
            p.setString("big", std::string(100 * 1024 + static_cast<size_t>(i), 'x'));
            p.setInt("Score", 41 + i);
            p.commit();
        }
        c.check(p.dirty(), "the changes wait in memory");
        c.check(p.getInt("Score") == 45, "the game goes on in memory");
        c.check(logCount(kUnsaved) == 1, "said once that progress is not being saved");
        {
            rs::PrefsStore meanwhile(file);
            c.check(meanwhile.getInt("Score") == 40 && meanwhile.getString("Cannon1Btn") == "Cannon1Btn1",
                    "what was saved before the disk filled is intact");
        }

        rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        p.setInt("Gems", 1);
        p.commit();
        c.check(!p.dirty(), "written once there is room");
        rs::PrefsStore again(file);
        c.check(
            again.getInt("Score") == 45 && again.getInt("Gems") == 1 && again.getString("big").size() == 100 * 1024 + 4,
            "every change reached the file");
    });
}

// Under a file-size limit the -shm a WAL store needs cannot even be made: the store is read as it
// is, so play goes on from the saved game, and everything is written once there is room.
TEST_F(PrefsUnsavedTest, FileSizeLimitAtStartPlaysTheSavedGame) {
    const std::string file = (dir_ / "prefs.db").string();
    inChild([&](Child& c) {
        signal(SIGXFSZ, SIG_IGN);
        {
            rs::PrefsStore p(file);
            p.setInt("Score", 40);
            p.setString("Cannon1Btn", "Cannon1Btn1");
        }
        const std::string before = readBytes(file);
        rlimit small{before.size() + 1024, RLIM_INFINITY};
        c.check(setrlimit(RLIMIT_FSIZE, &small) == 0, "file-size limit set");
        rs::PrefsStore p(file);
        c.check(p.getInt("Score") == 40 && p.getString("Cannon1Btn") == "Cannon1Btn1", "the saved game is played");
        for (int i = 1; i <= 3; ++i) {
            p.setInt("Score", 40 + i);
            p.commit();
        }
        c.check(p.dirty() && p.getInt("Score") == 43, "the game goes on in memory");
        c.check(logCount(kUnsaved) == 1, "said once that progress is not being saved");
        c.check(readBytes(file) == before, "the store is untouched");

        rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        p.setInt("Gems", 1);
        p.commit();
        c.check(!p.dirty(), "written once there is room");
        rs::PrefsStore again(file);
        c.check(
            again.getInt("Score") == 43 && again.getInt("Gems") == 1 && again.getString("Cannon1Btn") == "Cannon1Btn1",
            "every change reached the file");
    });
}

// A -wal or -shm beside the store that cannot be opened is in the way, not a sign of damage: the
// intact store stays where it is, and once the obstacle is gone saving goes on with nothing lost.
TEST_F(PrefsUnsavedTest, SideFileThatCannotBeOpenedLeavesTheStoreWhereItIs) {
    struct Case {
        const char* name;
        const char* suffix;
        std::function<void(const fs::path& side, const fs::path& outside)> plant;
        bool played;  // the saved values can still be read (no WAL content unseen), so play goes on from them
    };
    auto link = [](const fs::path& side, const fs::path& out) { fs::create_symlink(out, side); };
    auto folder = [](const fs::path& side, const fs::path&) { fs::create_directory(side); };
    const Case cases[] = {
        {"-wal a link to a file outside", "-wal", link, false},
        {"-shm a link to a file outside", "-shm", link, true},
        {"-wal a folder", "-wal", folder, false},
        {"-shm a folder", "-shm", folder, true},
        // Another user's file with mode 600 reads the same to us.
        {"-wal we may not open", "-wal",
         [](const fs::path& side, const fs::path&) {
             std::ofstream(side.string()) << "";
             fs::permissions(side, fs::perms::none);
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path data = dir_ / "ringshot";
        const std::string file = (data / "prefs.db").string();
        const fs::path side = file + k.suffix;
        const fs::path outside = dir_ / "outside";
        inChild([&](Child& c) {
            fs::create_directories(data);
            {
                rs::PrefsStore p(file);
                p.setInt("Score", 500);
                p.setString("Cannon1Btn", "Cannon1Btn1");
            }
            std::ofstream(outside.string()) << "not the store's";
            k.plant(side, outside);
            const std::string before = readBytes(file);
            {
                rs::PrefsStore p(file);
                c.check(p.getInt("Score") == (k.played ? 500 : 0), "plays what could be read");
                if (k.played) p.setInt("Score", 700);
                for (int i = 1; i <= 3; ++i) {
                    p.setInt("Gems", i);
                    p.commit();
                }
                c.check(p.getInt("Gems") == 3, "the game goes on in memory");
                c.check(logCount(kUnsaved) == 1, "said once that progress is not being saved");
                c.check(!rs::Log::contains("unreadable") && !rs::Log::contains("moved"), "nothing called corrupt");
                c.check(readBytes(file) == before, "the store is untouched");
                c.check(readBytes(outside) == "not the store's", "nothing written through the link");
                for (const auto& e : fs::directory_iterator(data))
                    c.check(e.path().filename().string().find(".corrupt-") == std::string::npos, "nothing set aside");

                fs::remove_all(side);
                p.setInt("Gems", 4);
                p.commit();
                c.check(!p.dirty(), "written on the next change once the way is clear");
            }
            rs::PrefsStore again(file);
            c.check(again.getInt("Score") == (k.played ? 700 : 500) && again.getString("Cannon1Btn") == "Cannon1Btn1",
                    "what was saved is still there, changed only by play that started from it");
            c.check(again.getInt("Gems") == 4, "and what was played since");
        });
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove(outside, ec);
    }
}

TEST_F(PrefsUnsavedTest, VanishedDataFolderIsRecreatedWithEverything) {
    const fs::path folder = dir_ / "ringshot";
    const std::string file = (folder / "prefs.db").string();
    inChild([&](Child& c) {
        fs::create_directories(folder);
        rs::PrefsStore p(file);
        p.setInt("Score", 90);
        p.setInt("LevelUnlock2", 4);
        p.commit();

        // Gone, and in its place something that is no folder: the store cannot write at all.
        fs::remove_all(folder);
        std::ofstream(folder.string()) << "x";
        for (int i = 1; i <= 3; ++i) {
            p.setInt("Score", 90 + i);
            p.commit();
        }
        c.check(p.getInt("Score") == 93, "the game goes on in memory");
        c.check(logCount(kUnsaved) == 1, "said once that progress is not being saved");

        fs::remove(folder);
        p.setInt("Gems", 2);
        p.commit();
        c.check(!p.dirty(), "written on the next change once the folder can be made");
        rs::PrefsStore again(file);
        c.check(again.getInt("Score") == 93 && again.getInt("LevelUnlock2") == 4 && again.getInt("Gems") == 2,
                "the recreated file holds what was saved before and since");
    });
}

}  // namespace
