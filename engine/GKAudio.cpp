#include "engine/GKAudio.h"

#include "engine/Exception.h"

void TGKSoundBuffer::PlayFromStart() {
    FOwner.FBackend.playFromStart(FIndex);
}

void TGKAudio::SetSoundLibrary(GKSoundSource* library) {
    FSoundLibrary = library;
    if (FInitialized) BuildBuffers();
}

void TGKAudio::Initialize() {
    FInitialized = true;
    BuildBuffers();
}

void TGKAudio::BuildBuffers() {
    FBuffers.clear();
    if (!FSoundLibrary) return;
    std::vector<engine::SoundData> sounds;
    sounds.reserve(FSoundLibrary->Count());
    for (int i = 0; i < FSoundLibrary->Count(); ++i) sounds.push_back(FSoundLibrary->BufferData(i));
    FBackend.createSoundBuffers(sounds);
    for (int i = 0; i < FSoundLibrary->Count(); ++i) FBuffers.emplace_back(*this, i);
}

TGKSoundBuffer& TGKAudio::SoundBuffer(int index) {
    if (FBuffers.empty()) throw Exception("A library must be assigned to SoundLibrary");
    return FBuffers.at(static_cast<size_t>(index));
}
