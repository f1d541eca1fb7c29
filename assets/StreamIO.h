#pragma once
// Little-endian reads and writes on standard streams for the library and table formats, and of
// numbers in memory for the formats read from bytes. A short read raises EReadError, a failed
// write EInOutError.
#include "engine/Exception.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace stream_io {

// The number in the 4 (2) bytes at `bytes`, lowest byte first; and a number put there.
uint32_t Le32(const uint8_t* bytes);
uint16_t Le16(const uint8_t* bytes);
void PutLe32(uint8_t* bytes, uint32_t value);
void PutLe16(uint8_t* bytes, uint16_t value);
// A number's bytes, lowest first, appended to `out`.
void AppendLe32(std::vector<uint8_t>& out, uint32_t value);
void AppendLe16(std::vector<uint8_t>& out, uint16_t value);

void ReadExact(std::istream& in, void* buffer, size_t count);
int32_t ReadInt32(std::istream& in);
uint16_t ReadUInt16(std::istream& in);
uint32_t ReadUInt32(std::istream& in);
uint8_t ReadByte(std::istream& in);

void WriteExact(std::ostream& out, const void* buffer, size_t count);
void WriteInt32(std::ostream& out, int32_t value);
void WriteUInt16(std::ostream& out, uint16_t value);
void WriteUInt32(std::ostream& out, uint32_t value);
void WriteByte(std::ostream& out, uint8_t value);
void WriteZeros(std::ostream& out, size_t count);

// Opens a file for binary reading; EInOutError when it cannot be opened (or is a folder).
std::ifstream OpenForReading(const std::string& fileName);

// Bytes left between the read position and the end, or -1 when the stream cannot tell.
int64_t Remaining(std::istream& in);

// Reads `count` bytes into `out` (replacing its contents). The buffer grows as the bytes
// arrive, so a damaged size on a stream that cannot tell its length costs no more memory than
// the stream really holds before it ends with EReadError.
void ReadBlock(std::istream& in, std::vector<uint8_t>& out, size_t count);

// The records of a library file: a count of fixed parts of one size, each followed by a block
// of its own size. On a stream that knows its length, a count or block that cannot fit ends
// early: that is the stream's read error, raised before the memory is asked for. On other
// streams the records are read one by one, so memory grows only with bytes that really arrive.
class RecordBlocks {
  public:
    // Raises EReadError when `count` fixed parts of `recordBytes` alone do not fit.
    RecordBlocks(std::istream& in, int64_t count, size_t recordBytes);
    // After a record's fixed part: reads its block of `bytes` into `out`. EReadError when it
    // cannot fit, Exception(`failed`) when its memory cannot be had.
    void read(std::vector<uint8_t>& out, int64_t bytes, const char* failed);

  private:
    std::istream& FIn;
    int64_t FRemaining; // -1: the stream cannot tell
    size_t FRecordBytes;
};

// Reads a short string: one length byte, then `capacity` character bytes of which only the
// first `length` count (a length above the capacity is cut to it).
std::string ReadShortString(std::istream& in, size_t capacity);
// Writes a short string cut to `capacity` characters, the unused bytes as zeros.
void WriteShortString(std::ostream& out, const std::string& text, size_t capacity);

// Whether the first n characters agree, letter case aside (the libraries' magic words).
bool SameLettersIgnoringCase(const char* a, const char* b, size_t n);
// Whether two names are the same, letter case aside (resource names, INI sections and keys).
bool SameLettersIgnoringCase(std::string_view a, std::string_view b);

} // namespace stream_io

// A read-only stream over bytes that stay owned by the caller (an embedded resource).
class TMemoryStreamBuf : public std::streambuf {
  public:
    explicit TMemoryStreamBuf(std::span<const uint8_t> bytes);

  protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;
};

class TMemoryInputStream : public std::istream {
  public:
    explicit TMemoryInputStream(std::span<const uint8_t> bytes)
        : std::istream(nullptr), FBuffer(bytes) {
        rdbuf(&FBuffer);
    }

  private:
    TMemoryStreamBuf FBuffer;
};
