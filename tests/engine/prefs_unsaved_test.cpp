// A store file that cannot be written during play (read-only, full disk, folder gone): the game
// goes on in memory, says once that progress is not being saved, tries the file again on the next
// change, and loses nothing that was saved. Each case runs in a child process, as an unprivileged
// user when the tests run as root (root ignores file modes), with its own file-size limit.
#include <gtest/gtest.h>
#include <signal.h>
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
