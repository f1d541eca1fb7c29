// The cost of one frame: PlayFrame composing the scene on the 8-bit back buffer, plus the
// palette conversion of the page into 32-bit pixels that presenting does. Side by side, the
// same frame composed with SDL_BlitSurface (colour key, shared palette) and converted with
// SDL_BlitSurface into an ARGB surface, as a plain SDL port would do it.
#include "platform/PageConversion.h"
#include "support/GameFixture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using testing_support::GameWorld;

namespace {

enum class Scene { RoundStart, Crowded };

// A round just set up, or a crowded one: 20 zandrels, 300 bubbles and score labels.
std::unique_ptr<GameWorld> MakeScene(Scene scene) {
    auto world = std::make_unique<GameWorld>(true, 4242);
    TAAForm& form = *world->form;
    form.StartRound();
    form.FPhase = phPlaying;
    if (scene == Scene::Crowded) {
        while (form.FSwimmerCount < 20) form.SpawnZandrel();
        int bubbles = 0;
        for (int32_t i = 0; i < form.GKSpriteMgr.Sprites.Count(); ++i)
            bubbles += form.GKSpriteMgr.Sprites.Items(i)->Kind == fkBubble;
        for (; bubbles < 300; ++bubbles) form.SpawnBubble(kRandomPlace, form.Random(480));
        for (int32_t i = 2, labels = 0; i < form.GKSpriteMgr.Sprites.Count() && labels < 6; ++i) {
            auto* sprite = static_cast<TGKSimpleSprite*>(form.GKSpriteMgr.Sprites.Items(i));
            if (sprite->Kind <= fkGanzKlein && sprite->Kind >= 0) {
                form.ScoreHit(sprite);
                ++labels;
            }
        }
    }
    return world;
}

constexpr int kFramesPerScene = 240; // the scene is rebuilt before it thins out

void FrameWithConversion(benchmark::State& state, Scene scene) {
    std::unique_ptr<GameWorld> world;
    std::vector<uint32_t> texture(640 * 480);
    int frames = kFramesPerScene;
    for (auto _ : state) {
        if (frames++ == kFramesPerScene) {
            state.PauseTiming();
            world = MakeScene(scene);
            frames = 1;
            state.ResumeTiming();
        }
        TAAForm& form = *world->form;
        form.PlayFrame(false);
        const TGKSurface& page = form.GKScreen.BackSurface();
        const auto lookup = platform::BuildArgbLookup(form.FGamePalette);
        platform::ConvertPage(page.Pixels(), page.Pitch(), 640, 480, lookup, texture.data(), 640 * 4);
        benchmark::DoNotOptimize(texture.data());
    }
}

// The same drawing as PlayFrame (layers, figures, cartridges, glyphs of the two texts) done
// with SDL_BlitSurface, then converted with SDL_BlitSurface into an ARGB8888 surface.
void SdlBlitFrame(benchmark::State& state, Scene scene) {
    std::unique_ptr<GameWorld> world = MakeScene(scene);
    TAAForm& form = *world->form;
    form.PlayFrame(false); // positions and offsets as a frame leaves them
    TGKScreen& screen = form.GKScreen;
    SDL_Surface* back = screen.BackSurface().sdlSurface();
    SDL_Palette* palette = back->format->palette;
    std::vector<SDL_Color> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {form.FGamePalette[i].peRed, form.FGamePalette[i].peGreen, form.FGamePalette[i].peBlue, 255};
    SDL_SetPaletteColors(palette, colours.data(), 0, 256);
    for (int i = 0; i < screen.ImageSurfaceCount(); ++i)
        SDL_SetColorKey(screen.ImageSurface(i).sdlSurface(), SDL_TRUE, 0);
    for (int i = 0; i < 4; ++i)
        SDL_SetColorKey(form.GKBackground.Images.Items(i).Surface->sdlSurface(), SDL_TRUE, 0);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);

    auto blit = [&](SDL_Surface* source, SDL_Rect* from, int x, int y) {
        SDL_Rect to{x, y, 0, 0};
        SDL_BlitSurface(source, from, back, &to);
    };
    auto drawLayer = [&](int index) {
        TGKBackgroundImageItem& layer = form.GKBackground.Images.Items(index);
        SDL_Surface* surface = layer.Surface->sdlSurface();
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_SetColorKey(surface, layer.Transparent ? SDL_TRUE : SDL_FALSE, 0);
        const TScrollregion& r = layer.Scrollregion;
        const int end = r.Left() + r.Width();
        SDL_Rect first{layer.Position, r.Top(), end - layer.Position, r.Height()};
        blit(surface, &first, r.X, r.Y);
        SDL_Rect second{0, r.Top(), layer.Position, r.Height()};
        if (layer.Position > 0) blit(surface, &second, r.X + end - layer.Position, r.Y);
    };
    auto drawSprites = [&](int layer) {
        auto& sprites = form.GKSpriteMgr.Sprites;
        for (int32_t i = sprites.Count() - 1; i >= 0; --i) {
            const TGKSprite* s = sprites.Items(i);
            if (!s->Visible || s->Layer != layer) continue;
            const int image = form.GKSpriteMgr.Animations.Items(s->Animation).FrameImage(s->Sequence, s->Frame);
            blit(screen.ImageSurface(image).sdlSurface(), nullptr, s->GetX() - s->OffsetX, s->GetY() - s->OffsetY);
        }
    };
    for (auto _ : state) {
        drawLayer(0);
        drawSprites(1);
        drawLayer(1);
        drawSprites(2);
        drawLayer(2);
        drawSprites(3);
        drawSprites(4);
        drawLayer(3);
        drawSprites(0);
        for (int i = 1; i <= 8; ++i) blit(screen.ImageSurface(281).sdlSurface(), nullptr, 640 - i * 12, 399);
        for (int g = 0; g < 18; ++g) blit(screen.ImageSurface(282 + g % 36).sdlSurface(), nullptr, g * 16 + (g > 9 ? 300 : 0), 1);
        SDL_BlitSurface(back, nullptr, argb, nullptr);
        benchmark::DoNotOptimize(argb->pixels);
    }
    SDL_FreeSurface(argb);
}

} // namespace

BENCHMARK_CAPTURE(FrameWithConversion, RoundStart, Scene::RoundStart)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameWithConversion, Crowded, Scene::Crowded)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlBlitFrame, RoundStart, Scene::RoundStart)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlBlitFrame, Crowded, Scene::Crowded)->Unit(benchmark::kMicrosecond);
