#include "assets/Resources.h"

#include "platform/Exception.h"

#include <cctype>
#include <string>

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const TResourceEntry* Lookup(std::string_view name) {
    for (const TResourceEntry& entry : EmbeddedResources())
        if (EqualNoCase(entry.Name, name)) return &entry;
    return nullptr;
}

} // namespace

std::span<const uint8_t> FindResource(std::string_view name) {
    const TResourceEntry* entry = Lookup(name);
    if (!entry) throw EResNotFound(std::string(name));
    return {entry->Data, entry->Size};
}

bool HasResource(std::string_view name) { return Lookup(name) != nullptr; }
