#pragma once
// A shared library opened when one of its functions is first wanted, not when the program
// starts. The Linux builds open SDL2_mixer, SDL2_ttf and libcurl so: functions of the same names
// as theirs (engine/linux/LazyTtf.cpp, platform/linux/LazyMixer.cpp, online/linux/LazyCurl.cpp)
// stand in for the libraries and pass each call on, and a program that never makes a sound,
// draws no text or never goes online (`zandrel --verify`) loads neither them nor the libraries
// they bring along. POSIX only; elsewhere the libraries are linked as usual.
#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <string>

namespace engine {

class LazyLibrary {
  public:
    explicit LazyLibrary(const char* soname) : FSoname(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The library's function `name`, or nullptr when the library or the function is missing.
    // The library is opened by the first call and stays open.
    template <typename Function> Function* function(const char* name) {
        void* symbol = open() ? dlsym(FHandle, name) : nullptr;
        Function* found = nullptr;
        std::memcpy(&found, &symbol, sizeof found); // an object pointer to a function pointer
        return found;
    }

    // Why the library cannot be opened (the system's words, which name it); empty when it can.
    std::string error() { return open() ? std::string() : FError; }

  private:
    bool open() {
        std::call_once(FOpened, [this] {
            FHandle = dlopen(FSoname, RTLD_NOW | RTLD_LOCAL);
            if (!FHandle) FError = dlerror();
        });
        return FHandle != nullptr;
    }

    const char* FSoname;
    std::once_flag FOpened;
    void* FHandle = nullptr;
    std::string FError;
};

} // namespace engine
