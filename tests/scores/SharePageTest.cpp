// An entry's share page against the real zandrel-scores program on 127.0.0.1: its tags for
// chats and networks (escaped), its picture (1200x630, pixel-doubled, in the game's palette,
// made once), the round playing in the page's player, and 410 for both once the entry is
// removed.
#include "ServiceProcess.h"
#include "TicketedRounds.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <fstream>
#include <set>

using namespace scores_testing;
using nlohmann::json;

namespace {

constexpr char kToken[] = "a-long-secret-token";

struct Picture {
    int width = 0;
    int height = 0;
    bool indexed = false;
    int colours = 0; // in its colour table
    std::vector<uint8_t> rgb;
};

Picture ReadPng(const std::string& bytes) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    picture.colours = static_cast<int>(image.colormap_entries);
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
        picture.rgb.clear();
    return picture;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(SharePages, AnEntrysPageShowsItsPictureAndScoreAndPlaysTheRound) {
    testing_support::TempDir web;
    std::ofstream(web.path() / "index.html") << "<!doctype html><title>Zandrel</title>";
    ServiceProcess service({"--web", web.path().string()}, kToken);
    // Its ticket dealt as if two minutes ago, so that the round played headless may go at once.
    const ServiceProcess dealer({"--db", service.database(), "--clock-offset", "-120"});
    auto client = service.client();
    // A name the rules allow that HTML does not take as it is.
    const auto stored = client.Post(
        "/api/v1/rounds",
        [&] {
            const std::vector<uint8_t> round =
                PlayOnTicket(PlayersTicket(dealer.port(), 0), "Ada \"Ace\" + co");
            return std::string(round.begin(), round.end());
        }(),
        "application/octet-stream");
    ASSERT_TRUE(stored && stored->status == 201) << (stored ? stored->body : "no answer");
    const json entry = json::parse(stored->body);
    const std::string id = std::to_string(entry["id"].get<int64_t>());
    const std::string score = std::to_string(entry["score"].get<int>());
    const std::string site = "http://127.0.0.1:" + std::to_string(service.port());

    const auto page = client.Get("/r/" + id);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(Contains(page->get_header_value("Content-Security-Policy"), "default-src 'none'"));
    const std::string& html = page->body;
    const std::string title = "Ada &quot;Ace&quot; + co: " + score + " points";
    for (const std::string& tag :
         {"<meta property=\"og:title\" content=\"" + title + "\">",
          "<meta name=\"twitter:title\" content=\"" + title + "\">",
          "<meta property=\"og:image\" content=\"" + site + "/r/" + id + "/picture.png\">",
          "<meta name=\"twitter:image\" content=\"" + site + "/r/" + id + "/picture.png\">",
          "<meta property=\"og:url\" content=\"" + site + "/r/" + id + "\">",
          std::string("<meta property=\"og:image:width\" content=\"1200\">"),
          std::string("<meta property=\"og:image:height\" content=\"630\">"),
          std::string("<meta name=\"twitter:card\" content=\"summary_large_image\">"),
          std::string("<meta property=\"og:description\" content=\"Rank 1 of the Zandrel table, "),
          "<iframe src=\"../index.html?play=api/v1/rounds/" + id + "/recording\""})
        EXPECT_TRUE(Contains(html, tag)) << tag << "\n" << html;
    EXPECT_FALSE(Contains(html, "\"Ace\"")) << "the name's quotes are escaped";
    EXPECT_TRUE(Contains(html, "<h1>Ada &quot;Ace&quot; + co</h1>"));

    const auto png = client.Get("/r/" + id + "/picture.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->status, 200);
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
    const Picture picture = ReadPng(png->body);
    EXPECT_EQ(picture.width, 1200);
    EXPECT_EQ(picture.height, 630);
    EXPECT_TRUE(picture.indexed);
    ASSERT_EQ(picture.rgb.size(), size_t{1200 * 630 * 3});
    // The game's own colours, many of them, each pixel of the game a square of four.
    testing_support::GameWorld world;
    std::set<uint32_t> palette, shown;
    for (const TPaletteEntry& colour : world.form->FGamePalette)
        palette.insert(uint32_t{colour.peRed} << 16 | uint32_t{colour.peGreen} << 8 |
                       colour.peBlue);
    int unlikeNeighbours = 0;
    for (int y = 0; y < 630; ++y)
        for (int x = 0; x < 1200; ++x) {
            const uint8_t* pixel = &picture.rgb[static_cast<size_t>(y * 1200 + x) * 3];
            shown.insert(uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2]);
            const uint8_t* square =
                &picture.rgb[static_cast<size_t>((y & ~1) * 1200 + (x & ~1)) * 3];
            unlikeNeighbours += !std::equal(pixel, pixel + 3, square);
        }
    EXPECT_GT(shown.size(), 32u);
    for (const uint32_t colour : shown) EXPECT_TRUE(palette.count(colour)) << std::hex << colour;
    EXPECT_EQ(unlikeNeighbours, 0);
    const auto again = client.Get("/r/" + id + "/picture.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, png->body) << "made once and kept";

    // Nothing else is a share page; and once the entry is removed, neither its page nor its
    // picture is there any more, and both say so.
    EXPECT_EQ(client.Get("/r/" + id + "9")->status, 404);
    EXPECT_EQ(client.Get("/r/0" + id)->status, 404);
    EXPECT_EQ(client.Get("/r/" + id + "/other.png")->status, 404);
    EXPECT_EQ(client.Post("/r/" + id, "", "text/plain")->status, 405);
    const auto removed =
        client.Delete("/api/v1/rounds/" + id, {{"Authorization", std::string("Bearer ") + kToken}});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 204);
    EXPECT_EQ(client.Get("/r/" + id)->status, 410);
    EXPECT_EQ(client.Get("/r/" + id + "/picture.png")->status, 410);
}
