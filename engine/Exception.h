#pragma once
// The game's exception family. Message texts are those the components have always used, so
// callers and tests can compare them verbatim.
#include <new>
#include <stdexcept>
#include <string>

// The run-time library's general exception: every error the components raise derives from it.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Display errors ("Flip Failed", "No palette set", "A library must be set with SetImageLibrary").
class EGKScreen : public Exception {
  public:
    using Exception::Exception;
};

// Surface errors ("Draw (BltFast) Failed", "Could not create memory surface (%d, %d)").
class EGKSurface : public Exception {
  public:
    using Exception::Exception;
};

// File input/output errors (a short or unwritable high score file).
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

// A stream ended before the bytes a reader asked for.
class EReadError : public Exception {
  public:
    EReadError() : Exception("Stream read error") {}
};

// A named resource is not part of the executable.
class EResNotFound : public Exception {
  public:
    explicit EResNotFound(const std::string& name) : Exception("Resource " + name + " not found") {}
};

// The player asked the program to end (window closed, Alt+F4, SIGTERM). Raised by the platform
// from inside blocking waits so that every screen loop unwinds; the phase driver then closes
// the main window through its normal path.
class EQuitRequested : public Exception {
  public:
    EQuitRequested() : Exception("Quit requested") {}
};

// Runs one allocating step; when memory runs out it raises Exception(message) instead of
// letting std::bad_alloc escape, so callers see the component's own failure text.
template <class Step> decltype(auto) AllocateOrFail(const std::string& message, Step&& step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw Exception(message);
    }
}

// A picture that is not an uncompressed 8-bit bitmap, or is cut short.
class EInvalidGraphic : public Exception {
  public:
    EInvalidGraphic() : Exception("Bitmap image is not valid") {}
};
