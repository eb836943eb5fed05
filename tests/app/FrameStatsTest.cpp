/*
 * Checks how FrameStats turns recorded frame times in microseconds into a median, a 99th
 * percentile and a summary line, picking by nearest rank whatever the order of recording.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace spades {
namespace {

FrameStats Of(std::vector<std::int64_t> frames) {
    FrameStats s;
    for (auto f : frames)
        s.Record(f);
    return s;
}

// The rank is ceil(percent / 100 * count), held within 1..count: 51% of four frames gives
// ceil(2.04) = 3, hence 30, while 0% and -5% take the smallest. No frames at all give 0.
TEST(FrameStats, NearestRankPercentiles) {
    struct Case {
        std::vector<std::int64_t> frames;
        double percent;
        std::int64_t want;
    };
    const std::vector<Case> cases = {
        {{}, 50, 0},
        {{7}, 99, 7},
        {{7}, 0, 7},
        {{30, 10, 20}, 50, 20},      // odd count: the middle one
        {{40, 10, 30, 20}, 50, 20},  // even count: the lower middle, no averaging
        {{40, 10, 30, 20}, 51, 30},  // just past half takes the next rank
        {{40, 10, 30, 20}, 100, 40},
        {{40, 10, 30, 20}, 250, 40},  // clamped
        {{40, 10, 30, 20}, -5, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Of(c.frames).PercentileMicros(c.percent), c.want)
            << c.frames.size() << " frames at " << c.percent << "%";
    }
}

TEST(FrameStats, P99OfAHundredFramesIgnoresOnlyTheWorst) {
    std::vector<std::int64_t> frames(100);
    std::iota(frames.begin(), frames.end(), 1);  // 1..100, recorded out of order
    // Read unsorted, the 100th entry would now be 1, so the later check for 100 needs the frames
    // in order.
    std::swap(frames[0], frames[99]);
    FrameStats s = Of(frames);
    EXPECT_EQ(s.P99Micros(), 99);
    EXPECT_EQ(s.MedianMicros(), 50);
    s.Record(5000);  // 101 frames: rank ceil(99.99) = 100
    EXPECT_EQ(s.P99Micros(), 100);
    EXPECT_EQ(s.Count(), 101u);
    s.Clear();
    EXPECT_EQ(s.P99Micros(), 0);
}

TEST(FrameStats, SummaryLineInMilliseconds) {
    EXPECT_EQ(Of({1500, 2500, 12250}).Summary(), "frames 3, median 2.50 ms, p99 12.25 ms");
    EXPECT_EQ(FrameStats().Summary(), "frames 0, median 0.00 ms, p99 0.00 ms");
    // The argument replaces the word "frames". Of two frames the median is rank 1, the smaller.
    EXPECT_EQ(Of({40000, 2000}).Summary("hints"), "hints 2, median 2.00 ms, p99 40.00 ms");
}

}  // namespace
}  // namespace spades
