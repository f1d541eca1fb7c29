#pragma once
// Watches the size of every single request to operator new while it is alive, so that a test
// can show a loader fed a damaged header never asked for a huge block. It can also make large
// requests fail, as they do when memory runs out.
#include <cstddef>

namespace testing_support {

class AllocationProbe {
  public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // The largest request seen since construction or the last reset.
    size_t largest() const;
    void reset();
    // From now until the probe ends, every request of at least `bytes` throws std::bad_alloc.
    void failRequestsFrom(size_t bytes);
};

} // namespace testing_support
