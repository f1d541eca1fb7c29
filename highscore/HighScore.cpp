#include "highscore/HighScore.h"

#include "assets/StreamIO.h"
#include "engine/AtomicFile.h"
#include "engine/Exception.h"
#include "engine/FilePath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr char kMagic[3] = {'Q', 'H', 'S'};

THighScoreEntry Fitted(const THighScoreEntry& entry) {
    return {entry.Name.substr(0, THighScore::kMaxNameLength), entry.Score};
}

THighScoreEntry DecodeEntry(const uint8_t* record) {
    // A length beyond the 30 name bytes cannot come from a writer of this format; read no
    // further than the name bytes.
    const size_t length = std::min<size_t>(record[0], THighScore::kMaxNameLength);
    return {std::string(reinterpret_cast<const char*>(record + 1), length),
            static_cast<int32_t>(stream_io::Le32(record + 32))};
}

void EncodeEntry(const THighScoreEntry& entry, uint8_t* record) {
    const size_t length = std::min(entry.Name.size(), THighScore::kMaxNameLength);
    record[0] = static_cast<uint8_t>(length);
    std::memcpy(record + 1, entry.Name.data(), length);
    stream_io::PutLe32(record + 32, static_cast<uint32_t>(entry.Score));
}

} // namespace

THighScore::THighScore(int32_t ACount) {
    SetCount(ACount);
}

void THighScore::SetCount(int32_t N) {
    FEntries.assign(static_cast<size_t>(std::max(N, 0)), THighScoreEntry{});
    SetDefaults();
}

void THighScore::SetDefaults() {
    for (auto& entry : FEntries) entry = THighScoreEntry{};
}

void THighScore::GetEntry(int32_t i, THighScoreEntry& Entry) const {
    if (i >= 1 && i <= Count()) Entry = FEntries[i - 1];
}

void THighScore::SetEntry(int32_t i, const THighScoreEntry& Entry) {
    if (i >= 1 && i <= Count()) FEntries[i - 1] = Fitted(Entry);
}

int32_t THighScore::GetScore(int32_t i) const {
    return i >= 1 && i <= Count() ? FEntries[i - 1].Score : 0;
}

void THighScore::InsertAt(int32_t i, const THighScoreEntry& Entry) {
    if (i < 1 || i > Count()) return;
    THighScoreEntry entry = Fitted(Entry); // Entry may be one of the entries that move
    std::move_backward(FEntries.begin() + (i - 1), FEntries.end() - 1, FEntries.end());
    FEntries[i - 1] = std::move(entry);
}

int32_t THighScore::Insert(const std::string& Name, int32_t Score) {
    const THighScoreEntry entry{Name.substr(0, kMaxNameLength), Score};
    for (int32_t i = 1; i <= Count(); ++i) {
        if (GetScore(i) < Score || (GetScore(i) == Score && i == Count())) {
            InsertAt(i, entry);
            return i;
        }
    }
    return -1;
}

void THighScore::Load(const std::string& FileName) {
    if (!CanOpenFile(FileName)) {
        SetDefaults();
        return;
    }
    const size_t expected = kHeaderBytes + kEntryBytes * FEntries.size();
    std::vector<uint8_t> bytes;
    if (!engine::ReadWholeFile(FileName, bytes, expected))
        throw EInOutError("File access denied: " + FileName);
    if (bytes.size() < kHeaderBytes) throw EInOutError("Read beyond end of file: " + FileName);
    if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
        SetDefaults();
        return;
    }
    // The header's count is not consulted: the table's own size decides what is read.
    if (bytes.size() < expected) throw EInOutError("Read beyond end of file: " + FileName);
    for (size_t i = 0; i < FEntries.size(); ++i)
        FEntries[i] = DecodeEntry(&bytes[kHeaderBytes + kEntryBytes * i]);
}

void THighScore::Save(const std::string& FileName) const {
    // Bytes that carry no meaning (padding, name bytes after the name) are written as 0.
    std::vector<uint8_t> bytes(kHeaderBytes + kEntryBytes * FEntries.size(), 0);
    std::copy(std::begin(kMagic), std::end(kMagic), bytes.begin());
    stream_io::PutLe32(&bytes[4], static_cast<uint32_t>(Count()));
    for (size_t i = 0; i < FEntries.size(); ++i)
        EncodeEntry(FEntries[i], &bytes[kHeaderBytes + kEntryBytes * i]);
    if (const std::error_code error =
            engine::WriteFileAtomically(FileName, bytes.data(), bytes.size()))
        throw EInOutError(engine::WriteFailureText(FileName, error));
}

bool CanOpenFile(const std::string& FileName) {
    const std::filesystem::path path = engine::FilePath(FileName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    FILE* file = engine::OpenFile(path, "r+b");
    if (!file) return false;
    std::fclose(file);
    return true;
}
