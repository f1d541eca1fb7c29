#include "recording/RecordingFile.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace recording {

namespace {

constexpr std::array<uint8_t, 8> kMagic = {'Z', 'N', 'D', 'L', 'R', 'E', 'C', 0x1A};
// The OPTS section's flags: a round played with hold to fire, with auto-reload.
constexpr uint32_t kHoldToFire = 1;
constexpr uint32_t kAutoReload = 2;
// Deflate shrinks nothing by more than this factor: a larger claim is damage or an attack.
constexpr uint64_t kMostInflation = 1032;

class Bytes {
  public:
    void u8(uint8_t v) { FOut.push_back(v); }
    void u16(uint16_t v) {
        for (int i = 0; i < 2; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        FOut.insert(FOut.end(), p, p + size);
    }
    // A section: four-letter tag, length, contents.
    void section(const char (&tag)[5], const std::vector<uint8_t>& contents) {
        raw(tag, 4);
        u32(static_cast<uint32_t>(contents.size()));
        raw(contents.data(), contents.size());
    }
    std::vector<uint8_t>& out() { return FOut; }

  private:
    std::vector<uint8_t> FOut;
};

class Cursor {
  public:
    Cursor(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    bool has(size_t n) const { return FSize - FAt >= n; }
    size_t left() const { return FSize - FAt; }
    const uint8_t* here() const { return FData + FAt; }
    void skip(size_t n) { FAt += n; }
    uint64_t number(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(FData[FAt++]) << (8 * i);
        return v;
    }

  private:
    const uint8_t* FData;
    size_t FSize;
    size_t FAt = 0;
};

std::array<std::vector<uint8_t>*, 6> Columns(RoundAnswers& a) {
    return {&a.kinds, &a.keys, &a.events, &a.pointers, &a.ticks, &a.clock};
}

std::vector<uint8_t> AnswersSection(const RoundAnswers& answers) {
    RoundAnswers copy = answers;
    std::vector<uint8_t> plain;
    Bytes section;
    for (std::vector<uint8_t>* column : Columns(copy)) {
        section.u32(static_cast<uint32_t>(column->size()));
        plain.insert(plain.end(), column->begin(), column->end());
    }
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, plain.data(), static_cast<uLong>(plain.size()), 9);
    section.raw(packed.data(), packedSize);
    return std::move(section.out());
}

// Splits a version "1.2.3" into numbers for comparing; missing parts count as 0.
std::array<uint64_t, 3> VersionNumbers(const std::string& version) {
    std::array<uint64_t, 3> numbers{};
    size_t part = 0;
    for (char c : version) {
        if (c == '.') {
            if (++part == numbers.size()) break;
        } else if (c >= '0' && c <= '9' && numbers[part] < 1000000) {
            numbers[part] = numbers[part] * 10 + static_cast<uint64_t>(c - '0');
        }
    }
    return numbers;
}

std::string Mebibytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// Unpacks the zlib stream in `packed` straight into the columns, each already sized: the stream
// must fill them exactly and end there.
bool Unpack(Cursor packed, RoundAnswers& answers) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(packed.here());
    stream.avail_in = static_cast<uInt>(packed.left());
    int result = Z_OK;
    bool filled = true;
    for (std::vector<uint8_t>* column : Columns(answers)) {
        stream.next_out = column->data();
        stream.avail_out = static_cast<uInt>(column->size());
        while (stream.avail_out > 0 && result == Z_OK) result = inflate(&stream, Z_NO_FLUSH);
        if (stream.avail_out > 0) {
            filled = false;
            break;
        }
    }
    // Every column full: the stream's end (its checksum) must come now, without another byte.
    if (filled && result == Z_OK) {
        uint8_t beyond = 0;
        stream.next_out = &beyond;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        filled = stream.avail_out == 1;
    }
    const bool whole = filled && result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

bool DecodeAnswers(Cursor section, RoundAnswers& answers, size_t largestAnswers,
                   std::string& error) {
    if (!section.has(6 * 4)) return error = "the recording's answers are truncated", false;
    uint64_t total = 0;
    std::array<uint64_t, 6> sizes{};
    for (uint64_t& size : sizes) total += size = section.number(4);
    const uint64_t packedSize = section.left();
    if (total > kLargestAnswers || total > packedSize * kMostInflation + 64)
        return error = "the recording is damaged: its answers claim more than it can hold", false;
    if (total > largestAnswers)
        return error = "the recording's answers unpack to " + Mebibytes(total) +
                       ", more than the " + Mebibytes(largestAnswers) + " taken here",
               false;
    auto columns = Columns(answers);
    for (size_t i = 0; i < columns.size(); ++i) columns[i]->resize(static_cast<size_t>(sizes[i]));
    if (!Unpack(section, answers))
        return error = "the recording is damaged: its answers do not unpack", false;
    return true;
}

} // namespace

std::vector<uint8_t> EncodeRecording(const Recording& recording) {
    Bytes file;
    file.raw(kMagic.data(), kMagic.size());
    file.u16(kRecordingFormatVersion);
    file.u16(0); // flags: none yet

    file.section("GAME",
                 std::vector<uint8_t>(recording.gameVersion.begin(), recording.gameVersion.end()));

    Bytes start;
    start.u32(recording.randomState);
    start.u32(static_cast<uint32_t>(recording.mouseButton));
    uint64_t originBits = 0;
    std::memcpy(&originBits, &recording.clockOrigin, sizeof originBits);
    start.u64(originBits);
    start.raw(recording.playerName.data(), recording.playerName.size());
    file.section("RND1", start.out());

    if (!recording.ticket.empty())
        file.section("TCKT",
                     std::vector<uint8_t>(recording.ticket.begin(), recording.ticket.end()));

    // Only where an option was on: a round without them is written as it always was.
    const uint32_t options =
        (recording.holdToFire ? kHoldToFire : 0) | (recording.autoReload ? kAutoReload : 0);
    if (options != 0) {
        Bytes flags;
        flags.u32(options);
        file.section("OPTS", flags.out());
    }

    Bytes summary;
    summary.u32(static_cast<uint32_t>(recording.score));
    summary.u32(static_cast<uint32_t>(recording.shots));
    summary.u32(static_cast<uint32_t>(recording.hits));
    summary.u32(recording.frames);
    summary.u64(static_cast<uint64_t>(recording.endedAt));
    file.section("SUMM", summary.out());

    file.section("ANSW", AnswersSection(recording.answers));

    // The checksum covers everything before it, its own tag and length included.
    file.raw("CRC ", 4);
    file.u32(4);
    const std::vector<uint8_t>& sofar = file.out();
    file.u32(static_cast<uint32_t>(crc32(0, sofar.data(), static_cast<uInt>(sofar.size()))));
    return std::move(file.out());
}

namespace {

// Every part but the answers, which `answers` is left pointing at.
std::optional<Recording> DecodeParts(const std::vector<uint8_t>& bytes,
                                     std::optional<Cursor>& answers, std::string& error) {
    Cursor file(bytes.data(), bytes.size());
    if (!file.has(kMagic.size()) || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return error = "not a recording", std::nullopt;
    file.skip(kMagic.size());
    if (!file.has(4)) return error = "the recording is truncated", std::nullopt;
    const auto format = static_cast<uint16_t>(file.number(2));
    file.skip(2); // flags
    if (format != kRecordingFormatVersion)
        return error = "recording format " + std::to_string(format) +
                       (format > kRecordingFormatVersion ? " is newer than" : " is not") +
                       " the format this game reads (" + std::to_string(kRecordingFormatVersion) +
                       ")",
               std::nullopt;

    Recording recording;
    bool haveGame = false, haveStart = false, haveSummary = false;
    for (;;) {
        if (!file.has(8)) return error = "the recording is truncated", std::nullopt;
        const size_t sectionStart = static_cast<size_t>(file.here() - bytes.data());
        const std::string tag(reinterpret_cast<const char*>(file.here()), 4);
        file.skip(4);
        const auto length = static_cast<size_t>(file.number(4));
        if (!file.has(length)) return error = "the recording is truncated", std::nullopt;
        Cursor section(file.here(), length);
        file.skip(length);
        if (tag == "CRC ") {
            if (length != 4 || file.left() != 0)
                return error = "the recording is damaged: data after its checksum", std::nullopt;
            const auto stored = static_cast<uint32_t>(section.number(4));
            const auto computed =
                static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(sectionStart + 8)));
            if (stored != computed)
                return error = "the recording is damaged: its checksum does not match",
                       std::nullopt;
            break;
        }
        if (tag == "GAME") {
            // Shown in messages: printable characters only.
            for (size_t i = 0; i < length && recording.gameVersion.size() < 32; ++i) {
                const char c = static_cast<char>(section.here()[i]);
                recording.gameVersion += c >= 0x20 && c < 0x7F ? c : '?';
            }
            haveGame = true;
        } else if (tag == "RND1") {
            if (length < 16)
                return error = "the recording is damaged: short round start", std::nullopt;
            recording.randomState = static_cast<uint32_t>(section.number(4));
            recording.mouseButton = static_cast<int32_t>(section.number(4));
            const uint64_t originBits = section.number(8);
            std::memcpy(&recording.clockOrigin, &originBits, sizeof originBits);
            recording.playerName.assign(reinterpret_cast<const char*>(section.here()),
                                        section.left());
            haveStart = true;
        } else if (tag == "SUMM") {
            if (length < 24) return error = "the recording is damaged: short summary", std::nullopt;
            recording.score = static_cast<int32_t>(section.number(4));
            recording.shots = static_cast<int32_t>(section.number(4));
            recording.hits = static_cast<int32_t>(section.number(4));
            recording.frames = static_cast<uint32_t>(section.number(4));
            recording.endedAt = static_cast<int64_t>(section.number(8));
            haveSummary = true;
        } else if (tag == "TCKT") {
            recording.ticket.assign(reinterpret_cast<const char*>(section.here()), length);
        } else if (tag == "OPTS") {
            if (length != 4) return error = "the recording is damaged: its options", std::nullopt;
            const auto options = static_cast<uint32_t>(section.number(4));
            // An option this game does not know would replay otherwise than it was played.
            if (options & ~(kHoldToFire | kAutoReload))
                return error = "the recording was played with options this game does not know",
                       std::nullopt;
            recording.holdToFire = (options & kHoldToFire) != 0;
            recording.autoReload = (options & kAutoReload) != 0;
        } else if (tag == "ANSW") {
            answers = section; // unpacked once the checksum has been seen to match
        }
        // Sections of other tags are additions that this reader does not need.
    }
    if (!haveGame || !haveStart || !haveSummary || !answers)
        return error = "the recording is damaged: a part is missing", std::nullopt;
    return recording;
}

} // namespace

bool SameRound(const Recording& a, const Recording& b) {
    // The clock origins bit for bit: a replay reads them so.
    return a.gameVersion == b.gameVersion && a.randomState == b.randomState &&
           a.mouseButton == b.mouseButton && a.holdToFire == b.holdToFire &&
           a.autoReload == b.autoReload &&
           std::memcmp(&a.clockOrigin, &b.clockOrigin, sizeof a.clockOrigin) == 0 &&
           a.answers == b.answers;
}

std::optional<Recording> DecodeRecordingSummary(const std::vector<uint8_t>& bytes,
                                                std::string& error) {
    std::optional<Cursor> answers;
    return DecodeParts(bytes, answers, error);
}

std::optional<Recording> DecodeRecording(const std::vector<uint8_t>& bytes,
                                         const std::string& gameVersion, std::string& error,
                                         size_t largestAnswers) {
    std::optional<Cursor> answers;
    std::optional<Recording> recording = DecodeParts(bytes, answers, error);
    if (!recording) return std::nullopt;

    const auto made = VersionNumbers(recording->gameVersion), running = VersionNumbers(gameVersion);
    if (recording->gameVersion != gameVersion)
        return error = "the recording was made by " +
                       std::string(made > running ? "a newer" : "another") +
                       " version of the game (" + recording->gameVersion + "; this is " +
                       gameVersion + ")",
               std::nullopt;
    if (!DecodeAnswers(*answers, recording->answers, largestAnswers, error)) return std::nullopt;
    return recording;
}

} // namespace recording
