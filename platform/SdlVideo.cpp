// The SDL backend's window: made hidden until the first page, the page converted through the
// palette into a streaming texture and shown scaled with black bars, the window's own events
// (focus, exposure, size), the whole screen or a window, and the pointer kept to the picture.
#include "platform/SdlBackend.h"

#include "engine/Exception.h"
#include "platform/PageConversion.h"
#include "platform/PointerMapping.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

bool IsPacked32(uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ||
           format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888 ||
           format == SDL_PIXELFORMAT_RGBA8888 || format == SDL_PIXELFORMAT_BGRA8888;
}

} // namespace

void SdlBackend::openWindow(const Options& options) {
    // Vsync only where it paces at about 60 Hz; on faster displays the pacer's timer alone
    // keeps the game at 60 frames per second.
    SDL_DisplayMode mode{};
    const bool haveMode = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    FVsync = haveMode && mode.refresh_rate >= 59 && mode.refresh_rate <= 61;

    if (haveMode && !FHost.pageOwnsWindow()) {
        const int scale = std::max(1, std::min((mode.w - 80) / engine::kScreenWidth,
                                               (mode.h - 80) / engine::kScreenHeight));
        FWindowedWidth *= scale;
        FWindowedHeight *= scale;
    }
    // Hidden until the first present: the display mode may still change before then.
    Uint32 windowFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A page's canvas is shown at once and sized by the page, the picture's own size inside.
    if (FHost.pageOwnsWindow()) windowFlags = 0;
    FWindow = SDL_CreateWindow("Zandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               FWindowedWidth, FWindowedHeight, windowFlags);
    if (!FWindow) throw Exception(std::string("No window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(FWindow, engine::kScreenWidth / 2, engine::kScreenHeight / 2);

    const Uint32 vsyncFlag = FVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!FRenderer) FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!FRenderer) throw Exception(std::string("No renderer: ") + SDL_GetError());

    uint32_t textureFormat = SDL_GetWindowPixelFormat(FWindow);
    if (!IsPacked32(textureFormat)) textureFormat = SDL_PIXELFORMAT_ARGB8888;
    FTexture = SDL_CreateTexture(FRenderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                 engine::kScreenWidth, engine::kScreenHeight);
    if (!FTexture) {
        textureFormat = SDL_PIXELFORMAT_ARGB8888;
        FTexture = SDL_CreateTexture(FRenderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                     engine::kScreenWidth, engine::kScreenHeight);
    }
    if (!FTexture) throw Exception(std::string("No texture: ") + SDL_GetError());
    FTextureFormat = SDL_AllocFormat(textureFormat);
}

void SdlBackend::closeWindow() {
    if (FTextureFormat) SDL_FreeFormat(FTextureFormat);
    if (FTexture) SDL_DestroyTexture(FTexture);
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
    if (FWindow) SDL_DestroyWindow(FWindow);
}

void SdlBackend::present(const uint8_t* pixels, int pitch, const TPalette& palette) {
    if (!FShown) {
        SDL_ShowWindow(FWindow);
        FShown = true;
        updatePointerConfinement();
    }
    if (!FLookupValid || palette != FLookupPalette) {
        for (int i = 0; i < 256; ++i)
            FLookup[i] =
                SDL_MapRGB(FTextureFormat, palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
        FLookupPalette = palette;
        FLookupValid = true;
    }
    // Straight into the texture's memory: no intermediate surface, no extra upload copy.
    void* texturePixels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(FTexture, nullptr, &texturePixels, &texturePitch) == 0) {
        ConvertPage(pixels, pitch, engine::kScreenWidth, engine::kScreenHeight, FLookup,
                    static_cast<uint32_t*>(texturePixels), texturePitch);
        // The frame's own work ends here; handing the pixels to the display is the renderer's.
        FHost.frameConverted();
        SDL_UnlockTexture(FTexture);
    }
    showTexture();
    FHost.afterPresent();
}

void SdlBackend::showTexture() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(FRenderer, &outputWidth, &outputHeight);
    const TRect picture = PictureRect(outputWidth, outputHeight, FScaling);
    const SDL_Rect target{picture.Left, picture.Top, picture.Right - picture.Left,
                          picture.Bottom - picture.Top};
    // Black bars where the picture leaves some; a page's canvas is the picture itself.
    if (target.w != outputWidth || target.h != outputHeight) {
        SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
        SDL_RenderClear(FRenderer);
    }
    SDL_RenderCopy(FRenderer, FTexture, nullptr, &target);
    SDL_RenderPresent(FRenderer);
}

void SdlBackend::handleWindowEvent(const SDL_Event& event) {
    engine::Event out;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        FFocused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        updatePointerConfinement();
        out.type = FFocused ? engine::Event::Type::FocusGained : engine::Event::Type::FocusLost;
        FPending.push_back(out);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Uncovered or resized: the last page again, also while the game waits (a pause).
        if (FShown) showTexture();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!fullscreen()) {
            FWindowedWidth = event.window.data1;
            FWindowedHeight = event.window.data2;
        }
        updatePointerConfinement();
        break;
    default: break;
    }
}

TRect SdlBackend::pictureInWindow(int windowWidth, int windowHeight) const {
    // The picture's whole steps are the display's pixels, which a high-density screen has more
    // of than the window has points.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(FRenderer, &outputWidth, &outputHeight);
    const double pixelsPerUnit =
        windowWidth > 0 && outputWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1.0;
    return PictureRect(windowWidth, windowHeight, FScaling, pixelsPerUnit);
}

void SdlBackend::updatePointerConfinement() {
    int width = 0, height = 0;
    SDL_GetWindowSize(FWindow, &width, &height);
    const TRect picture = pictureInWindow(width, height);
    const SDL_Rect rect{picture.Left, picture.Top, picture.Right - picture.Left,
                        picture.Bottom - picture.Top};
    SDL_SetWindowMouseRect(FWindow, FFocused ? &rect : nullptr);
    SDL_SetWindowMouseGrab(FWindow, FFocused ? SDL_TRUE : SDL_FALSE);
}

bool SdlBackend::fullscreen() const {
    if (FHost.pageOwnsWindow()) return FHost.pageFullscreen();
    return (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::toggleFullscreen() {
    // A page switches to the whole screen by itself, inside the key's own event handler: the
    // only place where browsers allow it.
    if (FHost.pageOwnsWindow()) return;
    SDL_SetWindowFullscreen(FWindow, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updatePointerConfinement();
}

engine::DisplayMode SdlBackend::displayMode() {
    return {fullscreen(), FWindowedWidth, FWindowedHeight};
}

void SdlBackend::setDisplayMode(const engine::DisplayMode& mode) {
    if (FHost.pageOwnsWindow()) {
        // The page sizes the canvas, and goes to the whole screen only at the player's word: a
        // choice made once the game shows its pictures, not the mode remembered from last time.
        if (FShown && mode.fullscreen != fullscreen()) FHost.showPageFullscreen(mode.fullscreen);
        return;
    }
    if (mode.windowWidth > 0 && mode.windowHeight > 0) {
        // A size remembered on a larger screen is cut to this one.
        SDL_Rect usable{0, 0, mode.windowWidth, mode.windowHeight};
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(FWindow)), &usable);
        FWindowedWidth = std::clamp(mode.windowWidth, engine::kScreenWidth / 2,
                                    std::max(engine::kScreenWidth / 2, usable.w));
        FWindowedHeight = std::clamp(mode.windowHeight, engine::kScreenHeight / 2,
                                     std::max(engine::kScreenHeight / 2, usable.h));
    }
    // The size is set while the window is not on the whole screen, so it is the one the window
    // returns to.
    SDL_SetWindowFullscreen(FWindow, 0);
    SDL_SetWindowSize(FWindow, FWindowedWidth, FWindowedHeight);
    SDL_SetWindowPosition(FWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (mode.fullscreen) SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    updatePointerConfinement();
}

void SdlBackend::setScaling(engine::Scaling scaling) {
    FScaling = scaling;
    FHost.scalePicture(scaling); // a page scales its canvas itself
    updatePointerConfinement();
    if (FShown) showTexture();
}

} // namespace platform
