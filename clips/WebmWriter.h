#pragma once
// A WebM file of one VP9 video track and one Opus sound track, written by libmatroska: the
// encoded frames and packets are kept as they come and laid out when the clip is finished,
// in clusters that each open with a key frame, with cues to seek by and the clip's length.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace clips {

class WebmWriter {
  public:
    // `opusHead` is the sound track's codec set-up ("OpusHead", RFC 7845), `preSkip` the
    // samples of its encoder's look-ahead that a player drops.
    WebmWriter(int width, int height, std::vector<uint8_t> opusHead, uint32_t preSkip);

    void addVideo(const uint8_t* data, size_t size, uint64_t timeMs, bool keyFrame);
    void addSound(const uint8_t* data, size_t size, uint64_t timeMs);
    // The whole file; the clip lasts `durationMs`.
    std::vector<uint8_t> finish(double durationMs);

  private:
    struct Block {
        uint64_t timeMs = 0;
        bool video = false;
        bool keyFrame = false;
        std::vector<uint8_t> data;
    };
    int FWidth;
    int FHeight;
    std::vector<uint8_t> FOpusHead;
    uint32_t FPreSkip;
    std::vector<Block> FBlocks;
};

} // namespace clips
