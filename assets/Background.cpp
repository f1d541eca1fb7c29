#include "assets/Background.h"

#include <algorithm>

void TGKBackgroundImageItem::CreateSurface() {
    Position = 0;
    if (!Image || !Screen) return;
    const TBitmap& picture = *Image;
    const int width = Stretch ? engine::kScreenWidth : picture.Width();
    const int height = Stretch ? engine::kScreenHeight : picture.Height();
    // Prepared again at the same size (the display prepares the layers before the library
    // palette is in force, the game once more after), the surface is redrawn in place.
    std::unique_ptr<TGKSurface> surface = std::move(Surface);
    if (!surface || surface->Width() != width || surface->Height() != height)
        surface = std::make_unique<TGKSurface>(width, height);
    surface->SetColorKey(0);
    // Pages that nobody sees (a replay that only checks a round) never show the layer's pixels.
    if (!Screen->BackSurface().Drawing()) {
        Surface = std::move(surface);
        return;
    }
    // Each picture colour becomes the display palette entry nearest to it at this moment.
    // Black always becomes index 0, the colour key, so that the black of a transparent layer
    // shows what lies behind it.
    TColourMap map = Screen->MatchPalette(picture.Palette());
    for (int c = 0; c < 256; ++c)
        if (picture.Palette()[c] == TPaletteEntry{0, 0, 0, picture.Palette()[c].peFlags})
            map[c] = 0;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = surface->Row(y);
        const int sourceY = Stretch ? y * picture.Height() / height : y;
        const uint8_t* source =
            picture.Pixels().data() + static_cast<size_t>(sourceY) * picture.Width();
        if (Stretch) {
            for (int x = 0; x < width; ++x) row[x] = map[source[x * picture.Width() / width]];
        } else {
            for (int x = 0; x < width; ++x) row[x] = map[source[x]];
        }
    }
    Surface = std::move(surface);
}

void TGKBackgroundImageItem::DrawLayer() {
    if (!Screen || !Surface) return;
    TScrollregion& r = Scrollregion;
    // The region stays shrunk to the picture once it has been cut to fit. A region that
    // starts beyond the picture shrinks to nothing rather than wrapping round to 65535.
    if (r.Left() + r.Width() > Surface->Width())
        r.SetWidth(static_cast<uint16_t>(std::max(Surface->Width() - r.Left(), 0)));
    if (r.Top() + r.Height() > Surface->Height())
        r.SetHeight(static_cast<uint16_t>(std::max(Surface->Height() - r.Top(), 0)));
    const int32_t regionEnd = r.Left() + r.Width();
    if (Direction == Scrollleft) {
        Position += Step;
        if (Position >= regionEnd) Position = r.Left() + Step;
    } else {
        Position -= Step;
        if (Position < r.Left()) Position = regionEnd - 1;
    }
    TGKSurface& back = Screen->BackSurface();
    const int32_t top = r.Top(), bottom = r.Top() + r.Height();
    back.BlitClip(r.X, r.Y, *Surface, {Position, top, regionEnd, bottom}, Transparent);
    // The picture repeats to the right of its last column.
    back.BlitClip(r.X + regionEnd - Position, r.Y, *Surface, {0, top, Position, bottom},
                  Transparent);
}

TGKBackgroundImageItem& TGKBackgroundCollection::Add() {
    FItems.push_back(std::make_unique<TGKBackgroundImageItem>());
    return *FItems.back();
}

void TGKBackground::Prepare() {
    for (int i = 0; i < Images.Count(); ++i) {
        Images.Items(i).Screen = GKScreen;
        Images.Items(i).CreateSurface();
    }
}

void TGKBackground::DrawAll() {
    if (Images.Count() == 0 || !GKScreen) return;
    for (int i = 0; i < Images.Count(); ++i)
        if (Images.Items(i).Autoscroll) Images.Items(i).DrawLayer();
}
