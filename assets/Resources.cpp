#include "assets/Resources.h"

#include "assets/StreamIO.h"
#include "engine/Exception.h"

#include <string>

namespace {

const TResourceEntry* Lookup(std::string_view name) {
    for (const TResourceEntry& entry : EmbeddedResources())
        if (stream_io::SameLettersIgnoringCase(entry.Name, name)) return &entry;
    return nullptr;
}

} // namespace

std::span<const uint8_t> FindResource(std::string_view name) {
    const TResourceEntry* entry = Lookup(name);
    if (!entry) throw EResNotFound(std::string(name));
    return {entry->Data, entry->Size};
}

bool HasResource(std::string_view name) {
    return Lookup(name) != nullptr;
}
