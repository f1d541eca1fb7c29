#include "assets/Resources.h"

#include "assets/Lz4Block.h"
#include "assets/StreamIO.h"
#include "engine/Exception.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

const TResourceEntry* Lookup(std::string_view name) {
    for (const TResourceEntry& entry : EmbeddedResources())
        if (stream_io::SameLettersIgnoringCase(entry.Name, name)) return &entry;
    return nullptr;
}

} // namespace

void UnpackResource(const TResourceEntry& entry, std::span<uint8_t> out) {
    if (out.size() != entry.Size || !lz4_block::Unpack({entry.Packed, entry.PackedSize}, out))
        throw Exception(std::string("Resource ") + entry.Name + " is damaged");
}

std::span<const uint8_t> FindResource(std::string_view name) {
    const TResourceEntry* entry = Lookup(name);
    if (!entry) throw EResNotFound(std::string(name));
    static std::mutex mutex;
    // Left unset until unpacked into: setting all of it first would cost the page's start a
    // pass over every picture.
    static std::map<const TResourceEntry*, std::unique_ptr<uint8_t[]>> unpacked;
    const std::lock_guard lock(mutex);
    auto found = unpacked.find(entry);
    if (found == unpacked.end()) {
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[std::max<size_t>(entry->Size, 1)]);
        UnpackResource(*entry, {bytes.get(), entry->Size});
        found = unpacked.emplace(entry, std::move(bytes)).first;
    }
    return {found->second.get(), entry->Size};
}
