#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app_sdl/SdlTestSupport.h"
#include "platform/TempDir.h"

namespace {

namespace fs = std::filesystem;

using spades::test::TempDir;
using spades::testing::Surface;

// A returning player who accepted the terms, so no panel lies over the first menu.
void AgreeToTheTerms(const fs::path& dataDir) {
    std::ofstream(dataDir / "LocalState.json")
        << R"({"texts": {"AgreedTermOfService": "true", "Tutorial": "true"}, "ints": {}})";
}

std::uint32_t Pixel(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    std::uint32_t p = 0;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    return p & 0xFFFFFF;
}

// Runs the game on `dir` (its data folder, with a cloud folder inside) with `args`, writing a
// screenshot to `png`, and reads the picture back as 8-bit RGB: null, the test failed, when the
// run or the reading did not succeed.
Surface RunForScreenshot(const TempDir& dir, const std::string& args, const fs::path& png) {
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" SPADES_GAME_BINARY "' --data-dir '" +
        dir.path.string() + "' --cloud-dir '" + (dir.path / "cloud").string() + "' " + args +
        " --screenshot '" + png.string() + "'";
    const int status = std::system(command.c_str());
    if (status != 0) {
        ADD_FAILURE() << "exit status " << status << " of " << command;
        return nullptr;
    }
    const Surface raw(IMG_Load(png.string().c_str()));
    if (!raw) {
        ADD_FAILURE() << IMG_GetError();
        return nullptr;
    }
    Surface rgb(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!rgb) ADD_FAILURE() << SDL_GetError();
    return rgb;
}

TEST(Screenshot, ATableFrameIsWrittenAsAFullSizeNonBlankPicture) {
    struct Case {
        const char* window;
        int width, height, bandRows;  // a tall window shows 9:16 with bands above and below
    };
    for (const Case c : {Case{"540x960", 540, 960, 0}, Case{"1080x2340", 1080, 2340, 210}}) {
        SCOPED_TRACE(c.window);
        TempDir dir;
        const Surface shot = RunForScreenshot(
            dir,
            "--match ClassicSolo --bots Lv3,Lv3,Lv3 --seed 5 --autoplay --at 16 --window " +
                std::string(c.window),
            dir.path / "table.png");
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, c.width);
        EXPECT_EQ(shot->h, c.height);
        const int scale = c.width / 540;
        std::set<std::uint32_t> colours;
        int light = 0, lit = 0;  // card faces of the hand along the bottom; anything in a band
        for (int y = 0; y < shot->h; y += 2)
            for (int x = 0; x < shot->w; x += 2) {
                const std::uint32_t p = Pixel(shot.get(), x, y);
                colours.insert(p);
                const bool band = y < c.bandRows || y >= shot->h - c.bandRows;
                if (band) lit += p != 0;
                if (!band && y > c.bandRows + 700 * scale &&
                    ((p & 0xFF) > 230 && ((p >> 8) & 0xFF) > 230 && (p >> 16) > 230))
                    ++light;
            }
        EXPECT_GT(colours.size(), 500u);         // a drawn table, not a cleared frame
        EXPECT_GT(light, 2000 * scale * scale);  // at 16 s the hand is dealt and face up
        EXPECT_EQ(lit, 0);
    }
}

// The campaign map opened at start in a tall phone-sized window: the design keeps 9:16 between
// black bands, the bar over the map at the top of it and the map's ground beside the path.
TEST(Screenshot, TheCampaignMapOpensAtStartInAWindowOfTheAskedSize) {
    TempDir dir;
    AgreeToTheTerms(dir.path);
    const Surface shot =
        RunForScreenshot(dir, "--open map --window 1080x2340 --at 0.5", dir.path / "map.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1080);
    EXPECT_EQ(shot->h, 2340);
    // The surface holds R, G, B in byte order.
    const auto channels = [&](int x, int y) {
        const std::uint32_t p = Pixel(shot.get(), x, y);
        return std::array<int, 3>{static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>((p >> 16) & 0xFF)};
    };
    // The design area is 1080 x 1920 from y = 210: black above it, the dark bar at its top,
    // the map's dark teal ground at its left edge, beside any path of nodes.
    EXPECT_EQ(channels(540, 100), (std::array<int, 3>{0, 0, 0}));
    const auto bar = channels(20, 320);
    EXPECT_LT(std::max({bar[0], bar[1], bar[2]}), 50);
    EXPECT_GT(bar[0] + bar[1] + bar[2], 0);
    const auto ground = channels(20, 1170);
    EXPECT_GT(ground[1], ground[0] + 30);
    EXPECT_GT(ground[2], ground[0] + 30);
}

// --at result: the picture is taken a second after the result panel of an autoplayed campaign
// level opens, before the player reads on: the panel's dark window over the middle and its
// gold (won) or red (lost) heading at the top of it.
TEST(Screenshot, AtResultShowsTheResultPanelOfTheMatch) {
    TempDir dir;
    const Surface shot = RunForScreenshot(
        dir, "--autoplay --campaign 1 --speed 300 --seed 6 --at result", dir.path / "result.png");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 540);
    int window = 0, heading = 0;
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) {
            const std::uint32_t p = Pixel(shot.get(), x, y);
            const int r = static_cast<int>(p & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>((p >> 16) & 0xFF);
            // The window's tint: a dark slate blue.
            if (y > 300 && y < 700 && r < 40 && g < 50 && b > r + 10 && b < 70) ++window;
            // The heading: saturated gold or red text.
            if (y > 90 && y < 170 && r > 200 && b < 120 && (g > 150 || g < 120)) ++heading;
        }
    EXPECT_GT(window, 540 * 400 / 2);
    EXPECT_GT(heading, 500);
}

}  // namespace
