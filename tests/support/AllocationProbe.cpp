// Replaces the global operator new and delete of the test executable. Both go to malloc and
// free, as the standard ones do; while a probe is armed the size of each request is recorded.
#include "support/AllocationProbe.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> armed{0};
std::atomic<size_t> largestRequest{0};
std::atomic<size_t> failingFrom{SIZE_MAX};

void* Allocate(size_t size) {
    if (armed.load(std::memory_order_relaxed) > 0) {
        size_t seen = largestRequest.load(std::memory_order_relaxed);
        while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
        }
        if (size >= failingFrom.load(std::memory_order_relaxed)) throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace testing_support {

AllocationProbe::AllocationProbe() {
    reset();
    armed.fetch_add(1);
}

AllocationProbe::~AllocationProbe() {
    armed.fetch_sub(1);
    failingFrom.store(SIZE_MAX);
}

size_t AllocationProbe::largest() const {
    return largestRequest.load();
}

void AllocationProbe::reset() {
    largestRequest.store(0);
}

void AllocationProbe::failRequestsFrom(size_t bytes) {
    failingFrom.store(bytes);
}

} // namespace testing_support

// Every form without an alignment argument is replaced, nothrow ones included, so that each
// block is freed by the allocator that made it (AddressSanitizer checks the pairs).
void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
