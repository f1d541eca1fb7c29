#pragma once
// The copy Assign makes of another library's entries. It is made aside, so that running out of
// memory leaves nothing half copied, and it fails with the library's own texts:
// "<Class>.AssignTo failed (GetMem): <bytes>" when the entry table cannot be allocated (the
// table counted at `tableEntryBytes` per entry), "<Class>.AssignTo failed" when an entry's data
// cannot.
#include "engine/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

template <class Entry>
std::vector<Entry> CopyForAssign(const std::vector<Entry>& source, const std::string& className,
                                 int64_t tableEntryBytes) {
    std::vector<Entry> copy;
    const int64_t tableBytes = static_cast<int64_t>(source.size()) * tableEntryBytes;
    AllocateOrFail(className + ".AssignTo failed (GetMem): " + std::to_string(tableBytes),
                   [&] { copy.reserve(source.size()); });
    for (const Entry& entry : source)
        AllocateOrFail(className + ".AssignTo failed", [&] { copy.push_back(entry); });
    return copy;
}
