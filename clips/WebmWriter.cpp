/*
 * Gathers encoded pictures and sound packets in one list and turns it into a complete file in
 * memory when finish runs. finish sorts the blocks by time, then writes the heads, track
 * descriptions, clusters and cues in file order, while the library's elements remember where they
 * landed. Only then does it go back to fill in what was unknown at the start: the seek head and
 * the segment's size. The block list is shared by the add methods and finish, so a block must be
 * added before finish to be in the file.
 */
#include "clips/WebmWriter.h"

#include "ZandrelVersion.h"

#include <ebml/EbmlHead.h>
#include <ebml/EbmlSubHead.h>
#include <ebml/EbmlVoid.h>
#include <ebml/MemIOCallback.h>
#include <matroska/KaxBlock.h>
#include <matroska/KaxCluster.h>
#include <matroska/KaxClusterData.h>
#include <matroska/KaxCues.h>
#include <matroska/KaxCuesData.h>
#include <matroska/KaxInfo.h>
#include <matroska/KaxInfoData.h>
#include <matroska/KaxSeekHead.h>
#include <matroska/KaxSegment.h>
#include <matroska/KaxSemantic.h>
#include <matroska/KaxTrackAudio.h>
#include <matroska/KaxTrackEntryData.h>
#include <matroska/KaxTrackVideo.h>
#include <matroska/KaxTracks.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace libebml;
using namespace libmatroska;

namespace clips {

namespace {

// Timestamps in milliseconds, the WebM default.
constexpr uint64 kTimestampScale = 1000000;
// Each number serves as track number and as track UID; Matroska allows zero for neither.
constexpr uint64 kVideoTrack = 1;
constexpr uint64 kSoundTrack = 2;
// A block's timestamp is 16 bits from its cluster's: a cluster spans well under that.
constexpr uint64_t kLongestClusterMs = 5000;
// Opus decoders need 80 ms before a seek point to settle (RFC 7845).
constexpr uint64 kOpusSeekPreRollNs = 80000000;
// Room for the seek head written at the end: three entries.
constexpr uint64 kSeekHeadRoom = 100;

// Widens byte by byte, one character each, so it suits plain ASCII only: a UTF-8 sequence would
// come out as several characters.
UTFstring Text(const std::string& ascii) {
    return UTFstring(std::wstring(ascii.begin(), ascii.end()));
}

} // namespace

WebmWriter::WebmWriter(int width, int height, std::vector<uint8_t> opusHead, uint32_t preSkip)
    : FWidth(width), FHeight(height), FOpusHead(std::move(opusHead)), FPreSkip(preSkip) {}

// Copies the bytes, so the caller may reuse its buffer at once. The two tracks may be added in any
// order relative to each other, since finish sorts them by time.
void WebmWriter::addVideo(const uint8_t* data, size_t size, uint64_t timeMs, bool keyFrame) {
    FBlocks.push_back({timeMs, true, keyFrame, std::vector<uint8_t>(data, data + size)});
}

// Packets are marked as key frames for their block's flag; the cluster loop also asks for video,
// so this mark never cuts a cluster.
void WebmWriter::addSound(const uint8_t* data, size_t size, uint64_t timeMs) {
    FBlocks.push_back({timeMs, false, true, std::vector<uint8_t>(data, data + size)});
}

std::vector<uint8_t> WebmWriter::finish(double durationMs) {
    // Picture and sound interleaved by time; at the same time the picture first, so that a
    // cluster opened by a key frame starts with it.
    std::stable_sort(FBlocks.begin(), FBlocks.end(), [](const Block& a, const Block& b) {
        return a.timeMs < b.timeMs || (a.timeMs == b.timeMs && a.video && !b.video);
    });

    MemIOCallback out;
    EbmlHead head;
    GetChild<EDocType>(head).SetValue("webm");
    GetChild<EDocTypeVersion>(head).SetValue(4);
    // A reader of version 2 knows SimpleBlock and can skip the newer elements; CodecDelay and
    // SeekPreRoll below are what makes the file version 4.
    GetChild<EDocTypeReadVersion>(head).SetValue(2);
    head.Render(out, true);

    KaxSegment segment;
    // The segment's size is known once everything is written: eight bytes kept for it.
    segment.WriteHead(out, 8);
    // Holds the place in front of everything the seek head points to, so that filling it later
    // moves no element and no recorded position.
    EbmlVoid seekHeadRoom;
    seekHeadRoom.SetSize(kSeekHeadRoom);
    seekHeadRoom.Render(out);

    KaxInfo& info = GetChild<KaxInfo>(segment);
    GetChild<KaxTimecodeScale>(info).SetValue(kTimestampScale);
    // Counted in units of the timestamp scale, so milliseconds go in unchanged: ten seconds are
    // 10000.
    GetChild<KaxDuration>(info).SetValue(durationMs);
    GetChild<KaxMuxingApp>(info).SetValue(Text("libmatroska"));
    GetChild<KaxWritingApp>(info).SetValue(Text(std::string("Zandrel ") + kZandrelVersion));
    info.Render(out);

    KaxTracks& tracks = GetChild<KaxTracks>(segment);
    KaxTrackEntry& video = GetChild<KaxTrackEntry>(tracks);
    video.SetGlobalTimecodeScale(kTimestampScale);
    GetChild<KaxTrackNumber>(video).SetValue(kVideoTrack);
    GetChild<KaxTrackUID>(video).SetValue(kVideoTrack);
    GetChild<KaxTrackType>(video).SetValue(track_video);
    GetChild<KaxCodecID>(video).SetValue("V_VP9");
    GetChild<KaxTrackFlagLacing>(video).SetValue(0);
    // Nanoseconds per picture, cut to a whole number: 16666666.
    GetChild<KaxTrackDefaultDuration>(video).SetValue(1000000000 / 60);
    KaxTrackVideo& picture = GetChild<KaxTrackVideo>(video);
    GetChild<KaxVideoPixelWidth>(picture).SetValue(static_cast<uint64>(FWidth));
    GetChild<KaxVideoPixelHeight>(picture).SetValue(static_cast<uint64>(FHeight));
    // GetChild would return the video entry again; GetNextChild makes a second one after it.
    KaxTrackEntry& sound = GetNextChild<KaxTrackEntry>(tracks, video);
    sound.SetGlobalTimecodeScale(kTimestampScale);
    GetChild<KaxTrackNumber>(sound).SetValue(kSoundTrack);
    GetChild<KaxTrackUID>(sound).SetValue(kSoundTrack);
    GetChild<KaxTrackType>(sound).SetValue(track_audio);
    GetChild<KaxCodecID>(sound).SetValue("A_OPUS");
    GetChild<KaxTrackFlagLacing>(sound).SetValue(0);
    GetChild<KaxCodecPrivate>(sound).CopyBuffer(FOpusHead.data(),
                                                static_cast<uint32>(FOpusHead.size()));
    // Samples at 48 kHz become nanoseconds: 312 samples give 6500000. The widening to 64 bits
    // comes first because the product would not fit in 32.
    GetChild<KaxCodecDelay>(sound).SetValue(uint64{FPreSkip} * 1000000000 / 48000);
    GetChild<KaxSeekPreRoll>(sound).SetValue(kOpusSeekPreRollNs);
    KaxTrackAudio& audio = GetChild<KaxTrackAudio>(sound);
    GetChild<KaxAudioSamplingFreq>(audio).SetValue(48000.0);
    GetChild<KaxAudioChannels>(audio).SetValue(2);
    tracks.Render(out);

    KaxCues cues;
    cues.SetGlobalTimecodeScale(kTimestampScale);
    for (size_t first = 0; first < FBlocks.size();) {
        // A cluster from here to the next key frame, or kLongestClusterMs on.
        size_t end = first + 1;
        // Starting one past the first block guarantees progress and no empty cluster. With a key
        // frame at 0 and no other, a block at 4999 ms still belongs here and one at 5000 opens the
        // next cluster. The sort keeps the unsigned difference from wrapping below zero.
        while (end < FBlocks.size() && !(FBlocks[end].video && FBlocks[end].keyFrame) &&
               FBlocks[end].timeMs - FBlocks[first].timeMs < kLongestClusterMs)
            ++end;
        KaxCluster cluster;
        cluster.SetParent(segment);
        // Has to precede the frames, whose timestamps are stored relative to this one.
        cluster.InitTimecode(FBlocks[first].timeMs, kTimestampScale);
        for (size_t i = first; i < end; ++i) {
            Block& block = FBlocks[i];
            KaxSimpleBlock& simple = AddNewChild<KaxSimpleBlock>(cluster);
            simple.SetParent(cluster);
            // The block copies the bytes and owns the buffer from here on.
            auto* buffer = new DataBuffer(block.data.data(), static_cast<uint32>(block.data.size()),
                                          nullptr, true);
            simple.AddFrame(block.video ? video : sound, block.timeMs * kTimestampScale, *buffer,
                            LACING_NONE);
            simple.SetKeyframe(block.keyFrame);
        }
        cluster.Render(out, cues);
        // A cluster cut by its length alone may open with any block, so it gets no cue: a player
        // could not start decoding the picture there.
        if (FBlocks[first].video && FBlocks[first].keyFrame) {
            KaxCuePoint& point = AddNewChild<KaxCuePoint>(cues);
            GetChild<KaxCueTime>(point).SetValue(FBlocks[first].timeMs);
            KaxCueTrackPositions& where = GetChild<KaxCueTrackPositions>(point);
            GetChild<KaxCueTrack>(where).SetValue(kVideoTrack);
            // Known only once the cluster is rendered, and counted from the start of the segment's
            // data, not of the file.
            GetChild<KaxCueClusterPosition>(where).SetValue(segment.GetRelativePosition(cluster));
        }
        // The cluster's bytes are in the output by now, so its frame copies can go before the next
        // cluster makes its own.
        cluster.ReleaseFrames();
        first = end;
    }
    cues.Render(out);

    // The seek head in its room, and the segment's size.
    KaxSeekHead seekHead;
    // Takes the positions of elements already rendered, hence after the cues.
    seekHead.IndexThis(info, segment);
    seekHead.IndexThis(tracks, segment);
    seekHead.IndexThis(cues, segment);
    // Taken before the rewriting below, which stays within bytes already written, so it is also
    // the file's length.
    const uint64 end = out.getFilePointer();
    seekHeadRoom.ReplaceWith(seekHead, out, true);
    segment.ForceSize(end - segment.GetDataStart());
    segment.OverwriteHead(out);

    const binary* bytes = out.GetDataBuffer();
    return std::vector<uint8_t>(bytes, bytes + end);
}

} // namespace clips
