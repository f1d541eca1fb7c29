#pragma once
// The sound player: one ready buffer per sound of its library, played by index.
#include "engine/Backend.h"

#include <string>
#include <vector>

// A sound library the audio component turns into buffers (TGKSoundLib implements it).
class GKSoundSource {
  public:
    virtual ~GKSoundSource() = default;
    virtual int Count() const = 0;
    virtual engine::SoundData BufferData(int index) const = 0;
    virtual const std::string& SourceFileName() const = 0;
    virtual void Reload() = 0;
};

class TGKAudio;

class TGKSoundBuffer {
  public:
    TGKSoundBuffer(TGKAudio& owner, int index) : FOwner(owner), FIndex(index) {}
    // Cuts the sound if it is still sounding and starts it from its first sample, once.
    // Returns at once; other sounds keep playing.
    void PlayFromStart();

  private:
    TGKAudio& FOwner;
    int FIndex;
};

class TGKAudio {
  public:
    explicit TGKAudio(engine::Backend& backend) : FBackend(backend) {}

    GKSoundSource* SoundLibrary() const { return FSoundLibrary; }
    // Assigning a library while audio runs rebuilds the buffers.
    void SetSoundLibrary(GKSoundSource* library);

    // Starts audio: one buffer per sound in index order, with its pan and volume.
    void Initialize();
    bool Initialized() const { return FInitialized; }

    // The buffer of sound Index. Raises "A library must be assigned to SoundLibrary" while
    // there are no buffers.
    TGKSoundBuffer& SoundBuffer(int index);

    // Silences every sound that is still sounding.
    void StopAll() { FBackend.stopSounds(); }
    // The loudness of every sound, 0 (silence) ... engine::kFullVolume, at once.
    void SetVolume(int level) { FBackend.setVolume(level); }

  private:
    friend class TGKSoundBuffer;
    void BuildBuffers();

    engine::Backend& FBackend;
    GKSoundSource* FSoundLibrary = nullptr;
    std::vector<TGKSoundBuffer> FBuffers;
    bool FInitialized = false;
};
