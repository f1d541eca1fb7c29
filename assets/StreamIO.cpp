#include "assets/StreamIO.h"

#include "engine/FilePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace stream_io {

uint32_t Le32(const uint8_t* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t Le16(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void PutLe32(uint8_t* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutLe16(uint8_t* b, uint16_t v) {
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t b[4];
    PutLe32(b, value);
    out.insert(out.end(), b, b + 4);
}

void AppendLe16(std::vector<uint8_t>& out, uint16_t value) {
    uint8_t b[2];
    PutLe16(b, value);
    out.insert(out.end(), b, b + 2);
}

void ReadExact(std::istream& in, void* buffer, size_t count) {
    if (count == 0) return;
    in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    if (static_cast<size_t>(in.gcount()) != count) throw EReadError();
}

int32_t ReadInt32(std::istream& in) {
    return static_cast<int32_t>(ReadUInt32(in));
}

uint32_t ReadUInt32(std::istream& in) {
    uint8_t b[4];
    ReadExact(in, b, 4);
    return Le32(b);
}

uint16_t ReadUInt16(std::istream& in) {
    uint8_t b[2];
    ReadExact(in, b, 2);
    return Le16(b);
}

uint8_t ReadByte(std::istream& in) {
    uint8_t b;
    ReadExact(in, &b, 1);
    return b;
}

void WriteExact(std::ostream& out, const void* buffer, size_t count) {
    out.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(count));
    if (!out) throw EInOutError("Stream write error");
}

void WriteUInt32(std::ostream& out, uint32_t v) {
    uint8_t b[4];
    PutLe32(b, v);
    WriteExact(out, b, 4);
}

void WriteInt32(std::ostream& out, int32_t v) {
    WriteUInt32(out, static_cast<uint32_t>(v));
}

void WriteUInt16(std::ostream& out, uint16_t v) {
    uint8_t b[2];
    PutLe16(b, v);
    WriteExact(out, b, 2);
}

void WriteByte(std::ostream& out, uint8_t v) {
    WriteExact(out, &v, 1);
}

void WriteZeros(std::ostream& out, size_t count) {
    static const char zeros[64] = {};
    while (count > 0) {
        const size_t n = std::min(count, sizeof zeros);
        WriteExact(out, zeros, n);
        count -= n;
    }
}

std::ifstream OpenForReading(const std::string& fileName) {
    // A folder opens like an empty file on some systems; it is no file to read.
    const std::filesystem::path path = engine::FilePath(fileName);
    std::error_code error;
    std::ifstream file;
    if (!std::filesystem::is_directory(path, error)) file.open(path, std::ios::binary);
    if (!file.is_open()) throw EInOutError("Cannot open file \"" + fileName + "\"");
    return file;
}

int64_t Remaining(std::istream& in) {
    const auto here = in.tellg();
    if (here < 0) return -1;
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    if (end < 0 || !in) {
        in.clear();
        in.seekg(here);
        return -1;
    }
    return static_cast<int64_t>(end - here);
}

void ReadBlock(std::istream& in, std::vector<uint8_t>& out, size_t count) {
    constexpr size_t kChunk = size_t{1} << 20;
    out.clear();
    while (out.size() < count) {
        const size_t at = out.size();
        const size_t n = std::min(kChunk, count - at);
        out.resize(at + n);
        ReadExact(in, out.data() + at, n);
    }
}

RecordBlocks::RecordBlocks(std::istream& in, int64_t count, size_t recordBytes)
    : FIn(in), FRemaining(Remaining(in)), FRecordBytes(recordBytes) {
    if (FRemaining >= 0 && count * static_cast<int64_t>(recordBytes) > FRemaining)
        throw EReadError();
}

void RecordBlocks::read(std::vector<uint8_t>& out, int64_t bytes, const char* failed) {
    if (FRemaining >= 0) {
        FRemaining -= static_cast<int64_t>(FRecordBytes);
        if (bytes > FRemaining) throw EReadError();
        FRemaining -= bytes;
    }
    AllocateOrFail(failed, [&] { ReadBlock(FIn, out, static_cast<size_t>(bytes)); });
}

std::string ReadShortString(std::istream& in, size_t capacity) {
    const uint8_t length = ReadByte(in);
    std::vector<char> chars(capacity);
    ReadExact(in, chars.data(), capacity);
    return std::string(chars.data(), std::min<size_t>(length, capacity));
}

void WriteShortString(std::ostream& out, const std::string& text, size_t capacity) {
    const size_t length = std::min(text.size(), capacity);
    WriteByte(out, static_cast<uint8_t>(length));
    WriteExact(out, text.data(), length);
    WriteZeros(out, capacity - length);
}

bool SameLettersIgnoringCase(const char* a, const char* b, size_t n) {
    return SameLettersIgnoringCase(std::string_view(a, n), std::string_view(b, n));
}

bool SameLettersIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace stream_io

TMemoryStreamBuf::TMemoryStreamBuf(std::span<const uint8_t> bytes) {
    // The buffer is only ever read; streambuf's interface wants non-const pointers.
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
}

TMemoryStreamBuf::pos_type TMemoryStreamBuf::seekoff(off_type offset, std::ios_base::seekdir dir,
                                                     std::ios_base::openmode) {
    char* base = dir == std::ios_base::beg ? eback() : dir == std::ios_base::cur ? gptr() : egptr();
    char* target = base + offset;
    if (target < eback() || target > egptr()) return pos_type(off_type(-1));
    setg(eback(), target, egptr());
    return pos_type(target - eback());
}

TMemoryStreamBuf::pos_type TMemoryStreamBuf::seekpos(pos_type position,
                                                     std::ios_base::openmode mode) {
    return seekoff(off_type(position), std::ios_base::beg, mode);
}
