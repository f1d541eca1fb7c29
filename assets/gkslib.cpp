#include "assets/gkslib.h"

#include "assets/AssignCopy.h"
#include "assets/LibraryFile.h"
#include "assets/StreamIO.h"
#include "engine/Exception.h"

#include <algorithm>
#include <cctype>

using namespace stream_io;

namespace {

// The entry table is laid out at 48 bytes per sound.
constexpr int64_t kEntryBytes = 48;

constexpr const char* kEntriesFailed = "TGKSounds: GemMem Failed for FSounds";
constexpr const char* kDataFailed = "TGKSounds: GemMem Failed for Sound.Data";

} // namespace

void TGKSounds::Clear() {
    FSounds.clear();
}

void TGKSounds::Add(TSoundEntry sound) {
    AllocateOrFail(kEntriesFailed, [&] { FSounds.push_back(std::move(sound)); });
}

void TGKSounds::LoadFromStream(std::istream& stream) {
    Clear();
    char magic[4];
    ReadExact(stream, magic, 4);
    const int32_t count = ReadInt32(stream);
    if (!SameLettersIgnoringCase(magic, "SL10", 4))
        throw Exception("Not a valid Sound Library File");
    if (count < 0 || count > kLargestLibrarySize / kEntryBytes) throw Exception(kEntriesFailed);

    RecordBlocks blocks(stream, count, kRecordBytes);
    std::vector<TSoundEntry> sounds;
    for (int32_t i = 0; i < count; ++i) {
        TSoundEntry sound;
        sound.Format.wFormatTag = ReadUInt16(stream);
        sound.Format.nChannels = ReadUInt16(stream);
        sound.Format.nSamplesPerSec = ReadUInt32(stream);
        sound.Format.nAvgBytesPerSec = ReadUInt32(stream);
        sound.Format.nBlockAlign = ReadUInt16(stream);
        sound.Format.wBitsPerSample = ReadUInt16(stream);
        sound.Format.cbSize = ReadUInt16(stream);
        ReadUInt16(stream); // bytes 18-19 only pad the record
        sound.Name = ReadShortString(stream, kNameCapacity);
        sound.Pan = ReadInt32(stream);
        sound.Volume = ReadInt32(stream);
        const int32_t size = ReadInt32(stream);
        if (size < 0) throw Exception(kDataFailed);
        blocks.read(sound.Data, size, kDataFailed);
        AllocateOrFail(kEntriesFailed, [&] { sounds.push_back(std::move(sound)); });
    }
    std::copy(magic, magic + 4, Magic);
    FSounds = std::move(sounds);
}

void TGKSounds::SaveToStream(std::ostream& stream) const {
    WriteExact(stream, Magic, 4);
    WriteInt32(stream, Count());
    for (const TSoundEntry& sound : FSounds) {
        WriteUInt16(stream, sound.Format.wFormatTag);
        WriteUInt16(stream, sound.Format.nChannels);
        WriteUInt32(stream, sound.Format.nSamplesPerSec);
        WriteUInt32(stream, sound.Format.nAvgBytesPerSec);
        WriteUInt16(stream, sound.Format.nBlockAlign);
        WriteUInt16(stream, sound.Format.wBitsPerSample);
        WriteUInt16(stream, sound.Format.cbSize);
        WriteZeros(stream, 2);
        WriteShortString(stream, sound.Name, kNameCapacity);
        WriteInt32(stream, sound.Pan);
        WriteInt32(stream, sound.Volume);
        WriteInt32(stream, static_cast<int32_t>(sound.Data.size()));
        WriteExact(stream, sound.Data.data(), sound.Data.size());
    }
}

void TGKSounds::LoadFromFile(const std::string& fileName) {
    LoadContentsFromFile(*this, fileName);
}

void TGKSounds::Assign(const TGKSounds& source) {
    if (&source == this) return; // clearing first would lose the sounds being copied
    Clear();
    if (source.Count() == 0) return;
    std::copy(source.Magic, source.Magic + 4, Magic);
    // When memory runs out the library stays empty, never half copied.
    FSounds = CopyForAssign(source.FSounds, "TGKSounds", kEntryBytes);
}

void TGKSoundLib::LoadFromFile(const std::string& fileName) {
    LoadKeepingFileName(FSounds, fileName, FFileName);
}

void TGKSoundLib::Reload() {
    ReloadFromFileName(FSounds, FFileName);
}

engine::SoundData TGKSoundLib::BufferData(int index) const {
    const TSoundEntry& sound = FSounds.GetSound(index);
    engine::SoundData data;
    data.name = sound.Name;
    data.formatTag = sound.Format.wFormatTag;
    data.channels = sound.Format.nChannels;
    data.samplesPerSecond = sound.Format.nSamplesPerSec;
    data.averageBytesPerSecond = sound.Format.nAvgBytesPerSec;
    data.blockAlign = sound.Format.nBlockAlign;
    data.bitsPerSample = sound.Format.wBitsPerSample;
    data.pan = sound.Pan;
    data.volume = sound.Volume;
    data.samples = sound.Data;
    return data;
}
