// Feeds arbitrary bytes to the image library reader: it must raise or read, never crash, and
// never allocate more than the bytes could fill.
#include "assets/GKILib.h"
#include "assets/StreamIO.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TGKImages images;
    TMemoryInputStream stream({data, size});
    try {
        images.LoadFromStream(stream);
    } catch (const std::exception&) {
        if (images.Count() != 0) __builtin_trap(); // a failed load leaves nothing half-read
    }
    return 0;
}
