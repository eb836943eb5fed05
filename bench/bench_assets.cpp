// What start-up spends on generated assets: the sound clips and music loops, and the pictures
// of the first table (a deck of faces, its back, the board, portraits). Run pinned to one core:
// scripts/bench.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "app/SoundSynth.h"
#include "app/sdl/Pictures.h"

namespace {

using namespace spades;

void BM_SynthesizeEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (int e = 0; e < kSoundEffectCount; ++e)
            benchmark::DoNotOptimize(SynthesizeEffect(static_cast<SoundEffect>(e)));
    }
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesizeTracks(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SynthesizeTrack(MusicTrack::Menu));
        benchmark::DoNotOptimize(SynthesizeTrack(MusicTrack::Match));
    }
}
BENCHMARK(BM_SynthesizeTracks)->Unit(benchmark::kMillisecond);

// One picture name drawn at its size on the table, fonts already open.
struct Drawn {
    const char* name;
    int w, h;
};
constexpr Drawn kDrawn[] = {
    {"cards/classic_blue_faces/12", 96, 134},
    {"cards/classic_blue_back", 96, 134},
    {"boards/green_felt", 540, 960},
    {"avatar/maya", 128, 128},
};

Pictures& SharedPictures() {
    static Pictures* pictures = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_Init(SDL_INIT_VIDEO);
        return new Pictures();
    }();
    return *pictures;
}

void BM_DrawPicture(benchmark::State& state) {
    const Drawn& d = kDrawn[state.range(0)];
    Pictures& pictures = SharedPictures();
    SDL_FreeSurface(pictures.Draw(d.name, d.w, d.h));
    for (auto _ : state)
        SDL_FreeSurface(pictures.Draw(d.name, d.w, d.h));
    state.SetLabel(d.name);
}
BENCHMARK(BM_DrawPicture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The whole first-table set: 52 faces, the back, the board and four portraits.
void BM_DrawStartUpSet(benchmark::State& state) {
    Pictures& pictures = SharedPictures();
    for (auto _ : state) {
        for (int card = 1; card <= 52; ++card) {
            SDL_FreeSurface(
                pictures.Draw("cards/classic_blue_faces/" + std::to_string(card), 96, 134));
        }
        SDL_FreeSurface(pictures.Draw("cards/classic_blue_back", 96, 134));
        SDL_FreeSurface(pictures.Draw("boards/green_felt", 540, 960));
        for (const char* a :
             {"avatar/sam_porter", "avatar/maya", "avatar/otto_brandt", "avatar/lena_hart"}) {
            SDL_FreeSurface(pictures.Draw(a, 128, 128));
        }
    }
}
BENCHMARK(BM_DrawStartUpSet)->Unit(benchmark::kMillisecond);

}  // namespace
