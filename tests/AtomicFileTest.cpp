// Replacing a file so that a power cut leaves the old file or the new one: the new bytes are
// synced to the disk before they take the file's name, and the folder after; a step that fails
// leaves the old file as it was and no temporary file behind.
#include "engine/AtomicFile.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The real calls, each noted as it is made; one of them can be made to fail as a full disk
// does.
class NotedCalls : public engine::FileSystemCalls {
  public:
    explicit NotedCalls(std::string failing = "") : FFailing(std::move(failing)) {
        engine::UseFileSystemCalls(this);
    }
    ~NotedCalls() override { engine::UseFileSystemCalls(nullptr); }

    std::FILE* create(const fs::path& path) override {
        return fails("create " + path.filename().string()) ? nullptr
                                                           : FileSystemCalls::create(path);
    }
    bool write(std::FILE* file, const void* data, size_t size) override {
        return !fails("write " + std::to_string(size)) && FileSystemCalls::write(file, data, size);
    }
    bool sync(std::FILE* file) override { return !fails("sync") && FileSystemCalls::sync(file); }
    bool close(std::FILE* file) override {
        // Closed even when "failing", as fclose does: the file is let go either way.
        const bool closed = FileSystemCalls::close(file);
        return !fails("close") && closed;
    }
    std::error_code rename(const fs::path& from, const fs::path& to) override {
        if (fails("rename " + from.filename().string() + " " + to.filename().string()))
            return std::error_code(ENOSPC, std::generic_category());
        return FileSystemCalls::rename(from, to);
    }
    void syncFolder(const fs::path& folder) override {
        fails("sync folder " + folder.filename().string());
        FileSystemCalls::syncFolder(folder);
    }
    void remove(const fs::path& path) override {
        fails("remove " + path.filename().string());
        FileSystemCalls::remove(path);
    }

    std::vector<std::string> made;

  private:
    // Notes the call; true (errno set to ENOSPC) when it is the one to fail.
    bool fails(const std::string& call) {
        made.push_back(call);
        if (FFailing.empty() || call.rfind(FFailing, 0) != 0) return false;
        errno = ENOSPC;
        return true;
    }
    std::string FFailing;
};

std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(AtomicFile, TheNewBytesAreOnTheDiskBeforeTheyTakeTheNameAndTheFolderIsSyncedAfter) {
    testing_support::TempDir folder;
    const fs::path file = folder.path() / "Highscore.dat";
    std::ofstream(file) << "old";
    NotedCalls calls;
    EXPECT_FALSE(engine::WriteFileAtomically(file.string(), "newer", 5));
    EXPECT_EQ(calls.made,
              (std::vector<std::string>{"create Highscore.dat.tmp", "write 5", "sync", "close",
                                        "rename Highscore.dat.tmp Highscore.dat",
                                        "sync folder " + folder.path().filename().string()}));
    EXPECT_EQ(Content(file), "newer");
}

TEST(AtomicFile, AStepThatFailsLeavesTheOldFileAndNoTemporaryFile) {
    const struct {
        const char* failing;
        std::vector<std::string> made;
    } cases[] = {
        {"create", {"create Zandrel.ini.tmp", "remove Zandrel.ini.tmp"}},
        {"write", {"create Zandrel.ini.tmp", "write 5", "close", "remove Zandrel.ini.tmp"}},
        // A file that did not reach the disk never takes the old one's name.
        {"sync", {"create Zandrel.ini.tmp", "write 5", "sync", "close", "remove Zandrel.ini.tmp"}},
        {"close", {"create Zandrel.ini.tmp", "write 5", "sync", "close", "remove Zandrel.ini.tmp"}},
        {"rename",
         {"create Zandrel.ini.tmp", "write 5", "sync", "close",
          "rename Zandrel.ini.tmp Zandrel.ini", "remove Zandrel.ini.tmp"}},
    };
    for (const auto& c : cases) {
        testing_support::TempDir folder;
        const fs::path file = folder.path() / "Zandrel.ini";
        std::ofstream(file) << "old";
        NotedCalls calls(c.failing);
        const std::error_code failure = engine::WriteFileAtomically(file.string(), "newer", 5);
        EXPECT_EQ(failure, std::error_code(ENOSPC, std::generic_category())) << c.failing;
        EXPECT_EQ(calls.made, c.made) << c.failing;
        EXPECT_EQ(Content(file), "old") << c.failing;
        EXPECT_FALSE(fs::exists(folder.path() / "Zandrel.ini.tmp")) << c.failing;
    }
}
