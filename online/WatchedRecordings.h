#pragma once
// The online table's recordings the game has fetched to be watched, kept in a folder of their
// own beside the recordings ("online-recordings"), one file per entry ("17.zrec"): an entry's
// recording never changes, so each is fetched once. The folder holds at most kKeptBytes; the
// recordings fetched longest ago go first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace online {

inline constexpr char kWatchedFolderName[] = "online-recordings";

class WatchedRecordings {
  public:
    static constexpr size_t kKeptBytes = size_t{2} << 20;

    // `folder` ends in a path delimiter; it is made when the first recording is kept.
    explicit WatchedRecordings(std::string folder) : FFolder(std::move(folder)) {}

    std::optional<std::vector<uint8_t>> find(int64_t entry) const;
    // Keeps the recording, then makes room: one that cannot be written is only not kept.
    void keep(int64_t entry, const std::vector<uint8_t>& recording);
    void forget(int64_t entry);

  private:
    std::string path(int64_t entry) const;
    void makeRoom(const std::string& kept);

    std::string FFolder;
};

} // namespace online
