// Feeds arbitrary bytes to the sound library reader.
#include "assets/StreamIO.h"
#include "assets/gkslib.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TGKSounds sounds;
    TMemoryInputStream stream({data, size});
    try {
        sounds.LoadFromStream(stream);
    } catch (const std::exception&) {
        if (sounds.Count() != 0) __builtin_trap();
    }
    return 0;
}
