#pragma once
// The sound library: short PCM recordings with their wave format, name, pan and volume, kept
// in the "SL10" format.
#include "engine/GKAudio.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The 18-byte wave format handed to the sound system.
struct TWaveFormat {
    uint16_t wFormatTag = 1; // PCM
    uint16_t nChannels = 1;
    uint32_t nSamplesPerSec = 11025;
    uint32_t nAvgBytesPerSec = 11025;
    uint16_t nBlockAlign = 1;
    uint16_t wBitsPerSample = 8;
    uint16_t cbSize = 0;
    bool operator==(const TWaveFormat&) const = default;
};

struct TSoundEntry {
    TWaveFormat Format;
    std::string Name;          // at most 11 characters
    int32_t Pan = 0;           // hundredths of a decibel, -10000 ... 10000
    int32_t Volume = 0;        // hundredths of a decibel, 0 ... -10000
    std::vector<uint8_t> Data; // 8-bit samples are unsigned, 128 = silence
};

class TGKSounds {
  public:
    static constexpr size_t kRecordBytes = 44;
    static constexpr size_t kNameCapacity = 11;

    // Replaces the contents with one "SL10" stream read from the current position. After a
    // failure the object holds no sounds.
    void LoadFromStream(std::istream& stream);
    void SaveToStream(std::ostream& stream) const;
    void LoadFromFile(const std::string& fileName);

    void Clear();
    int Count() const { return static_cast<int>(FSounds.size()); }
    const TSoundEntry& GetSound(int index) const { return FSounds.at(static_cast<size_t>(index)); }
    void Assign(const TGKSounds& source);
    void Add(TSoundEntry sound);

    char Magic[4] = {'S', 'L', '1', '0'};

  private:
    std::vector<TSoundEntry> FSounds;
};

class TGKSoundLib : public GKSoundSource {
  public:
    TGKSounds& Sounds() { return FSounds; }
    const TGKSounds& Sounds() const { return FSounds; }

    void LoadFromFile(const std::string& fileName);
    // Loads FileName again; "LoadFromFile must be called first" without one.
    void Reload() override;
    const std::string& FileName() const { return FFileName; }

    // GKSoundSource
    int Count() const override { return FSounds.Count(); }
    engine::SoundData BufferData(int index) const override;
    const std::string& SourceFileName() const override { return FFileName; }

  private:
    TGKSounds FSounds;
    std::string FFileName;
};
