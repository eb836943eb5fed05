/*
 * Draws pictures by name through Pictures and judges the pixels, with no stored reference images
 * to compare against. Names come from the shipped catalogue files or are written out here, and the
 * Draw helpers of the fixture turn them into surfaces. The tests then probe single pixels, count
 * pixels that satisfy a condition, or compare surfaces pair by pair. Probed coordinates belong to
 * the size a picture was drawn at, so a change of design size moves them. Thresholds leave room
 * for smooth edges and small redesigns.
 */
#include "app/sdl/Pictures.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app_sdl/SdlTestSupport.h"

namespace spades {
namespace {

using testing::At;
using testing::Count;
using testing::IsRed;
using testing::MeanDifference;
using testing::Pixel;
using testing::Surface;

// Picture names of one field over a catalogue file, in catalogue order.
std::vector<std::string> CatalogueNames(const char* file, const char* field) {
    std::ifstream in(std::string(SPADES_ASSET_DIR) + "/catalog/" + file);
    // A missing file or field throws here and fails the test, so a loop over the names cannot pass
    // by having nothing to visit.
    const nlohmann::json items = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.at(field).get<std::string>());
    return names;
}

// GoogleTest builds a new fixture for each test, so each starts with its own Pictures and no
// remembered unknown names, while SDL is started through the suite's one-time set-up.
class PicturesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::StartSdlOnce(); }

    // Draws at the picture's own design size, which is what the fixed coordinates in several tests
    // assume.
    Surface Draw(const std::string& name) {
        const PictureSize size = Pictures::DesignSize(name);
        return Draw(name, size.width, size.height);
    }
    Surface Draw(const std::string& name, int w, int h) {
        Surface s(pictures.Draw(name, w, h));
        // An unknown name still yields a surface, the checker, so this check alone does not show
        // that a name is known; tests that care ask Pictures::Knows first.
        EXPECT_NE(s, nullptr) << name;
        return s;
    }

    Pictures pictures;
};

bool IsInk(Pixel p) {  // a dark or strongly coloured pixel, not paper
    // One low channel is enough: a red of (200, 30, 30) is ink through its green and blue, while
    // near-white paper has no channel below 120. Mostly transparent pixels do not count.
    return p.a > 128 && (p.r < 120 || p.g < 120 || p.b < 120);
}

TEST_F(PicturesTest, RedSuitsHaveRedInkBlackSuitsNone) {
    for (const std::string& faces : CatalogueNames("cards.json", "CardFace")) {
        // Cards are numbered 13 * suit + rank with ranks 1 to 13, so this takes the first, one
        // inner and the last card of each suit, plus 50. The suits up to card 26 are the red ones.
        for (int card : {1, 5, 13, 14, 22, 26, 27, 33, 39, 40, 46, 50, 52}) {
            const std::string name = faces + "/" + std::to_string(card);
            SCOPED_TRACE(name);
            const Surface s = Draw(name);
            const int red = Count(s.get(), IsRed);
            if (card <= 26) {
                EXPECT_GT(red, 300);
            } else {
                // None at all, not merely few: a deck's accent colour must not put red on a black
                // suit either.
                EXPECT_EQ(red, 0);
                EXPECT_GT(
                    Count(s.get(),
                          [](Pixel p) { return p.a > 128 && p.r < 60 && p.g < 60 && p.b < 60; }),
                    300);
            }
        }
    }
}

TEST_F(PicturesTest, FaceHasRoundedCornersIndexAndMiddle) {
    const Surface s = Draw("cards/classic_blue_faces/37");  // queen of clubs
    ASSERT_EQ(s->w, 96);
    ASSERT_EQ(s->h, 134);
    // Rounded: the very corners are clear, the middle of the edges is card.
    for (const auto& [x, y] : {std::pair{0, 0}, {95, 0}, {0, 133}, {95, 133}}) {
        EXPECT_LT(At(s.get(), x, y).a, 40) << x << "," << y;
    }
    EXPECT_EQ(At(s.get(), 48, 1).a, 255);
    EXPECT_EQ(At(s.get(), 1, 67).a, 255);
    // Ink in both index corners and in the middle; plain paper between index and middle.
    EXPECT_GT(Count(s.get(), IsInk, 4, 4, 22, 40), 40);
    // This is the first index box turned half a circle on a 96x134 card: x from 96 - 22 = 74 to 96
    // - 4 = 92, y from 134 - 40 = 94 to 134 - 4 = 130.
    EXPECT_GT(Count(s.get(), IsInk, 74, 94, 92, 130), 40);
    EXPECT_GT(Count(s.get(), IsInk, 30, 40, 66, 96), 150);
    // The index corner and the middle show different things.
    double diff = 0;
    // Both windows are 18 by 36 pixels, one at the index corner and one centred on the card's
    // middle at about (48, 67).
    for (int j = 0; j < 36; ++j) {
        for (int i = 0; i < 18; ++i) {
            const Pixel corner = At(s.get(), 4 + i, 4 + j), middle = At(s.get(), 39 + i, 49 + j);
            diff += std::abs(corner.r - middle.r) + std::abs(corner.g - middle.g) +
                    std::abs(corner.b - middle.b);
        }
    }
    // The average per pixel of the three channel differences added together, so it can reach 765.
    EXPECT_GT(diff / (18 * 36), 20.0);
}

// Jack, queen and king show a figure, not a letter: a busy picture in the suit's colour with
// gold, the same upside down as upright, and each rank its own.
TEST_F(PicturesTest, CourtCardsShowATurnedFigure) {
    const auto gold = [](Pixel p) { return p.a > 200 && p.r > 200 && p.g > 140 && p.b < 110; };
    // One red and one black suit. With ranks 10 to 12 this gives cards 10, 11 and 12, then 49, 50
    // and 51.
    for (const int suit : {0, 3}) {
        std::vector<Surface> courts;
        for (const int rank : {10, 11, 12}) {
            const int card = 13 * suit + rank;
            SCOPED_TRACE(card);
            // Twice the design size, so the box counted below, 48..144 by 24..244, is in doubled
            // pixels.
            courts.push_back(Draw("cards/classic_blue_faces/" + std::to_string(card), 192, 268));
            const SDL_Surface* s = courts.back().get();
            EXPECT_GT(Count(s, gold, 48, 24, 144, 244), 400);
            EXPECT_GT(Count(s, suit == 0 ? IsRed : IsInk, 48, 24, 144, 244), 2000);
            // The lower half is the upper one turned half a circle.
            double diff = 0;
            int n = 0;
            for (int y = 24; y < 134; ++y)
                for (int x = 48; x < 144; ++x, ++n) {
                    // Half a turn sends (x, y) to (191 - x, 267 - y), so rows 24 to 133 are
                    // compared with rows 243 down to 134.
                    const Pixel a = At(s, x, y), b = At(s, 191 - x, 267 - y);
                    diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                }
            // Not zero, because edge smoothing need not come out identical in both halves.
            EXPECT_LT(diff / n, 6.0);
        }
        // Jack against queen, then queen against king.
        EXPECT_GT(MeanDifference(courts[0].get(), courts[1].get()), 4.0);
        EXPECT_GT(MeanDifference(courts[1].get(), courts[2].get()), 4.0);
    }
}

TEST_F(PicturesTest, EveryFaceOfADeckIsDifferent) {
    std::vector<Surface> faces;
    for (int card = 1; card <= 52; ++card) {
        faces.push_back(Draw("cards/classic_blue_faces/" + std::to_string(card)));
    }
    for (int a = 0; a < 52; ++a) {
        for (int b = a + 1; b < 52; ++b) {
            // The bar is low because two faces share much of their plain paper, which pulls the
            // mean down.
            EXPECT_GT(MeanDifference(faces[a].get(), faces[b].get()), 0.5)
                << "cards " << a + 1 << " and " << b + 1;
        }
    }
}

TEST_F(PicturesTest, DesignsGiveFacesTheirOwnAccent) {
    const auto faces = CatalogueNames("cards.json", "CardFace");
    std::vector<Surface> aces;
    // The same card, the ace of clubs, from each design, so only the design can account for a
    // difference.
    for (const std::string& f : faces)
        aces.push_back(Draw(f + "/39"));
    for (std::size_t a = 0; a < aces.size(); ++a) {
        for (std::size_t b = a + 1; b < aces.size(); ++b) {
            EXPECT_GT(MeanDifference(aces[a].get(), aces[b].get()), 0.3)
                << faces[a] << " " << faces[b];
        }
    }
}

// The pictures of one kind that must look clearly different from each other.
void ExpectPairwiseDifferent(std::vector<Surface>& pictures, const std::vector<std::string>& names,
                             double minimum) {
    // Starting b after a visits each pair once and never sets a picture against itself; eight
    // pictures make 28 pairs. The two lists must run in the same order, as names serve only to
    // label a failure.
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            EXPECT_GT(MeanDifference(pictures[a].get(), pictures[b].get()), minimum)
                << names[a] << " " << names[b];
        }
    }
}

TEST_F(PicturesTest, CatalogueBacksBoardsAndIconsDiffer) {
    // Where a kind's names are found, the size to draw it at, and how far apart two of its
    // pictures must be. Boards are drawn at a quarter of 540x960, which keeps the comparisons
    // quick.
    struct Kind {
        const char* file;
        const char* field;
        int w, h;
        double minimum;
    };
    const Kind kinds[] = {
        {"cards.json", "CardBack", 96, 134, 12},
        {"cards.json", "CardIcon", 64, 64, 6},
        {"boards.json", "Board", 135, 240, 12},
        {"boards.json", "BoardIcon", 64, 64, 10},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.field);
        const auto names = CatalogueNames(k.file, k.field);
        // Fixes the size of the catalogue: adding or removing a deck or board means changing this
        // number too.
        ASSERT_EQ(names.size(), 8u);
        std::vector<Surface> drawn;
        for (const std::string& n : names) {
            // Stops with the name at fault before checkers are compared as if they were designs.
            ASSERT_TRUE(Pictures::Knows(n)) << n;
            drawn.push_back(Draw(n, k.w, k.h));
        }
        ExpectPairwiseDifferent(drawn, names, k.minimum);
    }
}

TEST_F(PicturesTest, BoardsAreOpaqueWithDarkerEdges) {
    for (const std::string& name : CatalogueNames("boards.json", "Board")) {
        SCOPED_TRACE(name);
        const Surface s = Draw(name, 135, 240);
        // A single pixel that is not fully opaque fails, since whatever lies behind the board
        // would show through.
        EXPECT_EQ(Count(s.get(), [](Pixel p) { return p.a != 255; }), 0);
        const auto brightness = [&](int x0, int y0, int x1, int y1) {
            double sum = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const Pixel p = At(s.get(), x, y);
                    sum += p.r + p.g + p.b;
                }
            }
            // Dividing by the area makes the 25x40 middle and the 12x12 corner comparable. The
            // value is red, green and blue added, so it runs from 0 to 765.
            return sum / ((x1 - x0) * (y1 - y0));
        };
        const double middle = brightness(55, 100, 80, 140);
        const double corner = brightness(0, 0, 12, 12);
        // The snowed cabin frosts its edges white instead; it must still differ.
        if (name.find("snow") == std::string::npos) {
            // The corner must be at least 15% darker: a middle of 300 needs a corner below 255.
            EXPECT_LT(corner, middle * 0.85);
        } else {
            EXPECT_GT(corner, middle);
        }
        // Texture: not one flat colour across the middle.
        int distinct = 0;
        Pixel last = At(s.get(), 40, 120);
        for (int x = 41; x < 95; ++x) {
            const Pixel p = At(s.get(), x, 120);
            // Counts changes from one pixel to the next along row 120, not different colours; two
            // alternating colours would count each time. There are 54 steps, of which more than 10
            // must be changes.
            distinct += (p.r != last.r || p.g != last.g || p.b != last.b);
            last = p;
        }
        EXPECT_GT(distinct, 10);
    }
}

TEST_F(PicturesTest, AvatarsAreRoundAndAllDifferent) {
    const auto names = CatalogueNames("avatars.json", "Avatar");
    ASSERT_EQ(names.size(), 61u);
    std::vector<Surface> drawn;
    for (const std::string& n : names) {
        ASSERT_TRUE(Pictures::Knows(n)) << n;
        drawn.push_back(Draw(n, 64, 64));
        const SDL_Surface* s = drawn.back().get();
        // The corner is fully clear and the centre fully opaque, which is what a round picture on
        // a square surface gives.
        EXPECT_EQ(At(s, 0, 0).a, 0) << n;
        EXPECT_EQ(At(s, 32, 32).a, 255) << n;
    }
    for (std::size_t a = 0; a < drawn.size(); ++a) {
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            // Count pixels that visibly differ, not a mean that small changes could pass.
            int differing = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const Pixel p = At(drawn[a].get(), x, y), q = At(drawn[b].get(), x, y);
                    // The sum is taken before the comparison, so each pixel adds 0 or 1.
                    // Differences of (15, 15, 15) add up to 45 and count; (10, 10, 10) do not.
                    differing +=
                        std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
                }
            }
            // More than 150 of 4096 pixels, a little under 4% of the picture.
            EXPECT_GT(differing, 150) << names[a] << " " << names[b];
        }
    }
}

TEST_F(PicturesTest, RequestedPixelSizeIsHonoured) {
    // Beside doubled and reduced sizes, the list holds shapes unlike the design's, such as an icon
    // at 100x90, the smallest size possible, and an unknown name, whose checker must obey the size
    // as well.
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"cards/classic_blue_faces/1", {48, 67}},
        {"cards/classic_blue_faces/52", {192, 268}},
        {"cards/garden_path_back", {37, 51}},
        {"cards/copper_gears_icon", {100, 90}},
        {"boards/green_felt", {90, 160}},
        {"boards/riverboat_icon", {17, 17}},
        {"avatar/sam_porter", {256, 256}},
        {"ui/button", {300, 40}},
        {"ui/white", {1, 1}},
        {"ui/shadow", {50, 20}},
        {"no/such/picture", {33, 44}},
    };
    for (const auto& [name, size] : cases) {
        SCOPED_TRACE(name);
        const Surface s = Draw(name, size.first, size.second);
        EXPECT_EQ(s->w, size.first);
        EXPECT_EQ(s->h, size.second);
        // RGBA32 fixes the order of the bytes in memory as red, green, blue, alpha on any machine.
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_RGBA32);
    }
    // Twice the size draws the same picture, only finer: shrunk back, it nearly matches.
    const Surface big = Draw("cards/classic_blue_faces/10", 192, 268);
    const Surface small = Draw("cards/classic_blue_faces/10", 96, 134);
    double diff = 0;
    for (int y = 0; y < 134; ++y) {
        for (int x = 0; x < 96; ++x) {
            // Averages the alpha of the 2x2 block behind one small pixel: for (10, 20) those are
            // (20, 40), (21, 40), (20, 41) and (21, 41). Only alpha is compared, so this is about
            // the card's outline, not its ink.
            int a = 0;
            for (int k = 0; k < 4; ++k)
                a += At(big.get(), 2 * x + k % 2, 2 * y + k / 2).a;
            diff += std::abs(a / 4 - At(small.get(), x, y).a);
        }
    }
    EXPECT_LT(diff / (96 * 134), 8.0);
}

// Design sizes follow from the name alone, with no drawing. The _icon ending matters: a board is
// 540x960, but its icon is 64x64 like a card's.
TEST_F(PicturesTest, DesignSizes) {
    const std::pair<const char*, PictureSize> cases[] = {
        {"cards/classic_blue_faces/7", {96, 134}},
        {"cards/classic_blue_back", {96, 134}},
        {"cards/classic_blue_icon", {64, 64}},
        {"boards/green_felt", {540, 960}},
        {"boards/green_felt_icon", {64, 64}},
        {"avatar/maya", {128, 128}},
        {"ui/button", {192, 64}},
        {"ui/ring", {128, 128}},
    };
    for (const auto& [name, size] : cases)
        EXPECT_EQ(Pictures::DesignSize(name), size) << name;
}

TEST_F(PicturesTest, InterfacePiecesAreWhiteForTinting) {
    const char* names[] = {"ui/white",       "ui/panel",   "ui/button", "ui/circle",  "ui/ring",
                           "ui/marker",      "ui/pointer", "ui/coin",   "ui/crystal", "ui/star",
                           "ui/pause",       "ui/spade",   "ui/halo",   "ui/node",    "ui/lock",
                           "ui/node_locked", "ui/check",   "ui/chest",  "ui/spinner", "ui/frame",
                           "ui/cardedge",    "ui/chip",    "ui/play"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Pictures::Knows(name));
        const Surface s = Draw(name);
        // Grey levels only, so a node colour tints them evenly, and mostly bright.
        EXPECT_EQ(Count(s.get(),
                        [](Pixel p) {
                            // Clear pixels are skipped, as their colour is never seen. A spread of
                            // up to 2 between channels still passes as grey.
                            return p.a > 0 && (std::abs(p.r - p.g) > 2 || std::abs(p.g - p.b) > 2);
                        }),
                  0);
        // A count this small lets thin shapes and tiny pictures through, yet rejects a blank or
        // dark one.
        EXPECT_GT(Count(s.get(), [](Pixel p) { return p.a > 200 && p.r > 200; }), 8);
    }
    // The shadow is dark and soft: see-through at the rim, darkest in the middle.
    const Surface shadow = Draw("ui/shadow");
    EXPECT_LT(At(shadow.get(), 0, 0).a, 10);
    EXPECT_GT(At(shadow.get(), 64, 64).a, 100);
    EXPECT_LT(At(shadow.get(), 64, 64).r, 10);
    // The ring is clear in its middle.
    const Surface ring = Draw("ui/ring");
    // The ring is 128x128, so (64, 64) is its centre and (64, 16) lies on the band above it.
    EXPECT_LT(At(ring.get(), 64, 64).a, 20);
    EXPECT_GT(At(ring.get(), 64, 16).a, 200);
    // The hint's frame leaves the button it surrounds in view; the spinner is open on one side
    // (so its turning shows) and clear in its middle.
    const Surface frame = Draw("ui/frame");
    EXPECT_LT(At(frame.get(), 36, 34).a, 20);
    EXPECT_GT(At(frame.get(), 36, 7).a, 200);
    const Surface spinner = Draw("ui/spinner");
    EXPECT_LT(At(spinner.get(), 24, 24).a, 20);
    // The two points are five rows apart in one column, so the end of the arc falls between them:
    // open at row 22, drawn at row 27.
    EXPECT_LT(At(spinner.get(), 7, 22).a, 40);
    EXPECT_GT(At(spinner.get(), 7, 27).a, 200);
    // The hinted card's edge lies on the card's border only.
    const Surface edge = Draw("ui/cardedge");
    // The first point is near the middle of the top edge, the second at the centre of a 96x134
    // card, where the face has to stay readable.
    EXPECT_GT(At(edge.get(), 48, 2).a, 200);
    EXPECT_LT(At(edge.get(), 48, 67).a, 10);
}

TEST_F(PicturesTest, UnknownNamesDrawACheckerAndLogOnce) {
    std::ostringstream log;
    // Takes the place of the default logger before the first drawing, so the messages land in the
    // string stream. The stream is declared first because the sink only refers to it.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    // Names that come close to real ones: card numbers just outside 1..52, a number that is not
    // one, a known folder with an unknown picture, one level too many, and an empty name.
    const char* names[] = {"nothing",
                           "cards/classic_blue_faces/0",
                           "cards/classic_blue_faces/53",
                           "cards/classic_blue_faces/x",
                           "ui/rainbow",
                           "boards/a/b",
                           "avatar/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Pictures::Knows(name));
        // The second drawing must give the same checker without another log line.
        for (int twice = 0; twice < 2; ++twice) {
            const Surface s = Draw(name, 32, 32);
            const int magenta =
                Count(s.get(), [](Pixel p) { return p.r == 255 && p.g == 0 && p.b == 255; });
            const int grey =
                Count(s.get(), [](Pixel p) { return p.r == 128 && p.g == 128 && p.b == 128; });
            // 1024 pixels with nothing but the two checker colours, and a fair share of each.
            EXPECT_EQ(magenta + grey, 32 * 32);
            EXPECT_GT(magenta, 200);
            EXPECT_GT(grey, 200);
        }
    }
    // The checks in the loop do not return early, so this line is reached even when they fail, and
    // later tests log as before.
    spdlog::set_default_logger(previous);
    const std::string text = log.str();
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    // Each message ends with a newline, so seven names drawn twice must give 7 lines, not 14.
    EXPECT_EQ(lines, 7) << text;
    EXPECT_EQ(pictures.UnknownNames().size(), 7u);
}

}  // namespace
}  // namespace spades
