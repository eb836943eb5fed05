#include "app/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spades {
namespace {

constexpr double kRate = kSynthSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Small deterministic generator so the noise is the same on every run and machine.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

  private:
    std::uint32_t state_;
};

// Band-pass biquad whose centre can move while it runs.
class BandPass {
  public:
    void Set(double freq, double q) {
        const double w = kTwoPi * std::clamp(freq, 20.0, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = static_cast<float>(alpha / a0);
        a1_ = static_cast<float>(-2.0 * std::cos(w) / a0);
        a2_ = static_cast<float>((1.0 - alpha) / a0);
    }
    float Run(float x) {
        const float y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    float b0_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

enum class Wave { Sine, Triangle, Bell, Pluck };

struct Note {
    double start = 0;   // seconds
    double length = 0;  // held part, seconds
    double freq = 440;  // Hz
    float amp = 0.2f;
    float pan = 0;  // -1 left .. 1 right
    Wave wave = Wave::Sine;
    double attack = 0.01;
    double release = 0.1;
};

// Stereo float mix that every clip is built in before it becomes 16-bit samples.
class Mix {
  public:
    explicit Mix(double seconds) : frames_(static_cast<std::size_t>(seconds * kRate)) {
        left_.assign(frames_, 0.0f);
        right_.assign(frames_, 0.0f);
    }
    std::size_t Frames() const { return frames_; }

    // A pitched note. Notes never run past the end of the mix: their release is brought
    // forward instead, so loops end in silence.
    void Add(Note n) {
        const double mixSeconds = static_cast<double>(frames_) / kRate;
        if (n.start >= mixSeconds) return;
        n.release = std::min(n.release, std::max(0.005, (mixSeconds - n.start) * 0.5));
        n.length = std::min(n.length, mixSeconds - n.start - n.release);
        n.length = std::max(n.length, 0.0);
        n.attack = std::min(n.attack, std::max(n.length, 0.002));

        const std::size_t first = static_cast<std::size_t>(n.start * kRate);
        const std::size_t hold = static_cast<std::size_t>(n.length * kRate);
        const int count = static_cast<int>(
            std::min(frames_ - first, hold + static_cast<std::size_t>(n.release * kRate)));
        if (count <= 0) return;
        const int holdEnd = static_cast<int>(std::min<std::size_t>(hold, count));

        struct Partial {
            double ratio, level, decay;  // decay: per-second exponential rate
        };
        Partial partials[3] = {{1, 1, 0}, {2.0, 0.45, 3.0}, {3.01, 0.22, 6.0}};
        int partialCount = 1;
        if (n.wave == Wave::Bell) partialCount = 3;
        if (n.wave == Wave::Pluck) {
            partials[1] = {2.0, 0.35, 8.0};
            partialCount = 2;
        }
        // Bells and plucks also fade while held.
        const double bodyRate = n.wave == Wave::Bell ? 2.2 : n.wave == Wave::Pluck ? 5.0 : 0.0;
        const float bodyStep = static_cast<float>(std::exp(-bodyRate * kBlock / kRate));
        float blockDecay[3];
        double gains[3];
        for (int p = 0; p < partialCount; ++p) {
            blockDecay[p] = static_cast<float>(std::exp(-partials[p].decay * kBlock / kRate));
            gains[p] = partials[p].level;
            // Partials above the audible band would fold back as noise.
            if (n.freq * partials[p].ratio >= kRate * 0.45) gains[p] = 0;
        }

        const auto [gl, gr] = PanGains(n.pan);
        const float l = gl * n.amp, r = gr * n.amp;
        const float attackStep = 1.0f / static_cast<float>(std::max(1.0, n.attack * kRate));
        const float releaseStep = 1.0f / static_cast<float>(std::max(1, count - holdEnd));
        float* left = left_.data() + first;
        float* right = right_.data() + first;
        float body = 1.0f;
        float wave[kBlock];
        // Block by block so every buffer stays in the first-level cache; inside a block
        // only arithmetic, no branches, so the loops vectorise.
        for (int b = 0; b < count; b += kBlock) {
            const int len = std::min(kBlock, count - b);
            for (int j = 0; j < kBlock; ++j)
                wave[j] = 0.0f;
            for (int p = 0; p < partialCount; ++p) {
                const double step = n.freq * partials[p].ratio / kRate;
                if (n.wave == Wave::Triangle) {
                    AddBlock<Triangle>(wave, step, b, len, 1.0f);
                } else {
                    AddBlock<SineTurn>(wave, step, b, len, static_cast<float>(gains[p]));
                }
                gains[p] *= blockDecay[p];
            }
            for (int j = 0; j < len; ++j) {
                const int k = b + j;
                const float rise = Min(static_cast<float>(k) * attackStep, 1.0f);
                const float t = Clamp01(1.0f - static_cast<float>(k - holdEnd) * releaseStep);
                const float v = wave[j] * rise * t * t * body;
                left[k] += v * l;
                right[k] += v * r;
            }
            body *= bodyStep;
        }
    }

    // Band-passed noise with a centre that glides from freqFrom to freqTo and a rounded
    // swell-and-fade envelope: card swishes, flaps and ticks.
    void AddNoise(double start, double length, double freqFrom, double freqTo, double q, float amp,
                  float pan, Noise& noise, double peakAt = 0.3) {
        const std::size_t first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
        const std::size_t count = static_cast<std::size_t>(length * kRate);
        const std::size_t end = std::min(frames_, first + count);
        if (first >= end) return;
        const auto [gl, gr] = PanGains(pan);
        BandPass filter;
        const double span = static_cast<double>(count);
        for (std::size_t i = first; i < end; ++i) {
            const double t = static_cast<double>(i - first) / span;
            if (((i - first) & 31) == 0) filter.Set(freqFrom + (freqTo - freqFrom) * t, q);
            // Rises to 1 at peakAt, then falls back to 0 at the end, smoothly at both ends.
            const double u = t < peakAt ? t / peakAt : 1.0 - (t - peakAt) / (1.0 - peakAt);
            const double env = u * u * (3.0 - 2.0 * u);
            const float v = filter.Run(noise.Next()) * static_cast<float>(env) * amp;
            left_[i] += v * gl;
            right_[i] += v * gr;
        }
    }

    // A struck click: a short decaying sine with a touch of noise.
    void AddTick(double start, double freq, double decaySeconds, float amp, float pan,
                 Noise& noise) {
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        const std::size_t end =
            std::min(frames_, first + static_cast<std::size_t>(decaySeconds * 6.0 * kRate));
        const auto [gl, gr] = PanGains(pan);
        const double w = kTwoPi * freq / kRate;
        const double rr = std::cos(w), ri = std::sin(w);
        double cr = 1.0, ci = 0.0, env = 1.0;
        const double decay = std::exp(-1.0 / (decaySeconds * kRate));
        const std::size_t rise = 24;  // half a millisecond keeps the onset from popping
        for (std::size_t i = first; i < end; ++i) {
            const std::size_t k = i - first;
            const double onset = k < rise ? static_cast<double>(k) / rise : 1.0;
            const double s = ci + 0.25 * noise.Next() * env;
            const float v = static_cast<float>(s * env * onset) * amp;
            left_[i] += v * gl;
            right_[i] += v * gr;
            const double nr = cr * rr - ci * ri;
            ci = cr * ri + ci * rr;
            cr = nr;
            env *= decay;
        }
    }

    // A low thump whose pitch falls, under card snaps and soft kicks.
    void AddThump(double start, double freqFrom, double freqTo, double length, float amp,
                  float pan) {
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        const std::size_t count = static_cast<std::size_t>(length * kRate);
        const std::size_t end = std::min(frames_, first + count);
        const auto [gl, gr] = PanGains(pan);
        double phase = 0.0;
        for (std::size_t i = first; i < end; ++i) {
            const double t = static_cast<double>(i - first) / static_cast<double>(count);
            const double f = freqTo + (freqFrom - freqTo) * std::exp(-6.0 * t);
            phase += kTwoPi * f / kRate;
            const double env = (1.0 - t) * (1.0 - t) * std::min(1.0, t * 200.0);
            const float v = static_cast<float>(std::sin(phase) * env) * amp;
            left_[i] += v * gl;
            right_[i] += v * gr;
        }
    }

    // Scales the mix to the given peak, fades the very ends and interleaves it.
    std::vector<std::int16_t> Finish(float peak) {
        float maxAbs = 1e-9f;
        for (std::size_t i = 0; i < frames_; ++i) {
            maxAbs = Max(maxAbs, Max(std::abs(left_[i]), std::abs(right_[i])));
        }
        const float scale = peak * 32767.0f / maxAbs;
        const std::size_t fadeIn = std::min<std::size_t>(64, frames_ / 4);
        const std::size_t fadeOut = std::min<std::size_t>(352, frames_ / 4);
        std::vector<std::int16_t> out(frames_ * kSynthChannels);
        const auto toSample = [](float v) {
            // The peak is below full scale, so rounding half away from zero cannot overflow.
            return static_cast<std::int16_t>(static_cast<int>(v + std::copysign(0.5f, v)));
        };
        for (std::size_t i = 0; i < frames_; ++i) {
            out[2 * i] = toSample(left_[i] * scale);
            out[2 * i + 1] = toSample(right_[i] * scale);
        }
        // Short linear fades so no clip starts or stops on a step.
        for (std::size_t i = 0; i < fadeIn; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fadeIn);
            out[2 * i] = toSample(left_[i] * scale * g);
            out[2 * i + 1] = toSample(right_[i] * scale * g);
        }
        for (std::size_t k = 0; k < fadeOut; ++k) {
            const std::size_t i = frames_ - 1 - k;
            const float g = static_cast<float>(k) / static_cast<float>(fadeOut);
            out[2 * i] = toSample(left_[i] * scale * g);
            out[2 * i + 1] = toSample(right_[i] * scale * g);
        }
        return out;
    }

  private:
    // One period of a wave over the phase 0..1, both starting at zero and rising.
    struct SineTurn {
        static float At(float phase) {
            // sin(2 pi phase) = -sin(pi v), v = 2 phase - 1; sin(pi |v|) is folded into
            // a <= 0.5 where a short odd polynomial is accurate to about 1e-4. Only
            // arithmetic and sign bits, no comparisons, so the loop vectorises.
            const float v = 2.0f * phase - 1.0f;
            const float a = 0.5f - std::abs(std::abs(v) - 0.5f);
            const float x = std::numbers::pi_v<float> * a;
            const float x2 = x * x;
            const float s = x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040))));
            return -std::copysign(s, v);
        }
    };
    struct Triangle {
        static float At(float phase) {
            float p = phase + 0.25f;
            p -= static_cast<float>(static_cast<int>(p));
            return 1.0f - 4.0f * std::abs(p - 0.5f);
        }
    };

    static constexpr int kBlock = 256;

    // Comparison-free min and clamp: floating-point comparisons keep the compiler from
    // vectorising a loop, absolute values do not.
    static float Min(float a, float b) { return 0.5f * (a + b - std::abs(a - b)); }
    static float Max(float a, float b) { return 0.5f * (a + b + std::abs(a - b)); }
    static float Clamp01(float x) {
        const float lo = 0.5f * (x + std::abs(x));  // max(x, 0)
        return Min(lo, 1.0f);
    }

    // Adds gain * wave into out[0..len) for the samples from index `from` of a note, the
    // block starting from an exact phase so float error never builds up.
    template <class Shape>
    static void AddBlock(float* out, double step, int from, int len, float gain) {
        const double start = static_cast<double>(from) * step;
        const float base = static_cast<float>(start - std::floor(start));
        const float fstep = static_cast<float>(step);
        for (int j = 0; j < len; ++j) {
            float phase = base + fstep * static_cast<float>(j);
            phase -= static_cast<float>(static_cast<int>(phase));
            out[j] += gain * Shape::At(phase);
        }
    }

    static std::pair<float, float> PanGains(float pan) {
        const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
        return {std::cos(a) * std::numbers::sqrt2_v<float>,
                std::sin(a) * std::numbers::sqrt2_v<float>};  // 1, 1 in the middle
    }

    std::size_t frames_;
    std::vector<float> left_, right_;
};

double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// ---- effects ----

std::vector<std::int16_t> Dealing() {
    Mix mix(0.24);
    Noise noise(0xD11u);
    mix.AddNoise(0.0, 0.22, 2200, 5200, 1.1, 1.0f, 0.15f, noise, 0.35);
    mix.AddNoise(0.01, 0.2, 7000, 9000, 2.0, 0.25f, -0.1f, noise, 0.3);
    return mix.Finish(0.45f);
}

std::vector<std::int16_t> Click() {
    Mix mix(0.05);
    Noise noise(0xC1Cu);
    mix.AddTick(0.002, 2100, 0.004, 1.0f, 0.0f, noise);
    mix.AddTick(0.002, 4300, 0.002, 0.4f, 0.0f, noise);
    return mix.Finish(0.4f);
}

std::vector<std::int16_t> RollingGift() {
    Mix mix(1.6);
    Noise noise(0x61F7u);
    // A wheel that spins up, runs and slows down: tick gaps shrink then grow.
    double t = 0.01;
    int k = 0;
    while (t < 1.5) {
        const double progress = t / 1.5;
        const double gap = 0.028 + 0.09 * std::pow(std::abs(progress - 0.35) / 0.65, 2.0);
        const float pan = (k % 2 == 0) ? -0.2f : 0.2f;
        const float amp = 0.7f + 0.3f * noise.Uniform(0, 1);
        mix.AddTick(t, 2600 + 300 * (k % 3), 0.003, amp, pan, noise);
        mix.AddNoise(t, 0.012, 3500, 3000, 2.0, 0.6f * amp, pan, noise, 0.2);
        t += gap;
        ++k;
    }
    return mix.Finish(0.45f);
}

std::vector<std::int16_t> ClearStack() {
    Mix mix(0.7);
    Noise noise(0xC5u);
    for (int i = 0; i < 5; ++i) {
        const double start = 0.06 * i;
        const float pan = -0.6f + 0.3f * static_cast<float>(i);
        mix.AddNoise(start, 0.2, 1800 + 300 * i, 5000 + 500 * i, 1.2,
                     1.0f - 0.12f * static_cast<float>(i), pan, noise, 0.3);
    }
    mix.AddThump(0.3, 160, 90, 0.12, 0.5f, 0.0f);
    return mix.Finish(0.5f);
}

std::vector<std::int16_t> PlayCard() {
    Mix mix(0.16);
    Noise noise(0x9CAu);
    mix.AddNoise(0.002, 0.05, 3500, 2200, 0.9, 1.0f, 0.0f, noise, 0.08);
    mix.AddTick(0.001, 1500, 0.006, 0.5f, 0.0f, noise);
    mix.AddThump(0.002, 260, 140, 0.09, 0.9f, 0.0f);
    return mix.Finish(0.55f);
}

std::vector<std::int16_t> BreakOn() {
    Mix mix(1.2);
    // A rising major arpeggio of bells, then a high shimmer.
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        Note n;
        n.start = 0.07 * i;
        n.length = 0.25;
        n.freq = Midi(notes[i]);
        n.amp = 0.5f;
        n.pan = -0.4f + 0.2f * static_cast<float>(i);
        n.wave = Wave::Bell;
        n.attack = 0.003;
        n.release = 0.5;
        mix.Add(n);
    }
    Note shimmer{0.35, 0.3, Midi(96), 0.15f, 0.0f, Wave::Sine, 0.02, 0.4};
    mix.Add(shimmer);
    return mix.Finish(0.5f);
}

std::vector<std::int16_t> Shuffle() {
    Mix mix(1.5);
    Noise noise(0x5AFu);
    // Two riffles, each a run of card flaps that speeds up, closed by a bridge swish.
    for (int riffle = 0; riffle < 2; ++riffle) {
        const double begin = 0.02 + 0.72 * riffle;
        double t = begin;
        int k = 0;
        while (t < begin + 0.5) {
            const double progress = (t - begin) / 0.5;
            const float pan = (k % 2 == 0 ? -0.35f : 0.35f);
            mix.AddNoise(t, 0.006, noise.Uniform(3500, 6000), 3000, 1.5,
                         0.55f + 0.3f * noise.Uniform(0, 1), pan, noise, 0.15);
            t += 0.016 - 0.007 * progress + 0.002 * noise.Uniform(0, 1);
            ++k;
        }
        mix.AddNoise(begin + 0.5, 0.18, 1500, 4000, 0.9, 0.7f, 0.0f, noise, 0.4);
    }
    return mix.Finish(0.45f);
}

// ---- music ----

struct Chord {
    int root;      // bass note (MIDI)
    int tones[4];  // pad / arpeggio notes (MIDI)
};

// Menu: a slow Cmaj7 - Am7 - Fmaj7 - G6 turn, pads, a walking bass and a few bell notes.
std::vector<std::int16_t> MenuTrack() {
    constexpr double beat = 60.0 / 105.0;  // 25200 samples, so the loop is whole frames
    constexpr int bars = 8;
    Mix mix(bars * 4 * beat);
    const Chord chords[4] = {{36, {60, 64, 67, 71}},
                             {33, {57, 60, 64, 67}},
                             {29, {57, 60, 65, 69}},
                             {31, {59, 62, 67, 64}}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[(bar / 2) % 4];
        const double t0 = bar * 4 * beat;
        // Pad: the chord held for the bar, soft in and out.
        for (int v = 0; v < 4; ++v) {
            mix.Add({t0, 4 * beat - 0.25, Midi(c.tones[v]), 0.07f, -0.5f + 0.33f * v,
                     Wave::Triangle, 0.35, 0.5});
        }
        // Bass: root on one, fifth on three.
        mix.Add({t0, 1.8 * beat, Midi(c.root), 0.32f, 0.0f, Wave::Pluck, 0.01, 0.25});
        mix.Add(
            {t0 + 2 * beat, 1.8 * beat, Midi(c.root + 7), 0.26f, 0.0f, Wave::Pluck, 0.01, 0.25});
    }
    // Melody in C major pentatonic: {beat, MIDI note, beats held}.
    struct Step {
        double at;
        int note;
        double held;
    };
    const Step melody[] = {
        {0, 76, 1.5},  {1.5, 79, 0.5},  {2, 81, 2},     {4, 79, 1},  {5, 76, 1},
        {6, 74, 2},    {8, 72, 1.5},    {9.5, 74, 0.5}, {10, 76, 2}, {12, 74, 3},
        {16, 77, 1.5}, {17.5, 76, 0.5}, {18, 72, 2},    {20, 69, 2}, {22, 72, 2},
        {24, 74, 1.5}, {25.5, 76, 0.5}, {26, 79, 2},    {28, 74, 2}, {30, 71, 1.5},
    };
    for (const Step& s : melody) {
        mix.Add(
            {s.at * beat, s.held * beat * 0.9, Midi(s.note), 0.16f, 0.25f, Wave::Bell, 0.005, 0.6});
    }
    return mix.Finish(0.5f);
}

// Match: Am - F - C - G with an eighth-note arpeggio, a driving bass, a plucked tune and
// soft percussion.
std::vector<std::int16_t> MatchTrack() {
    constexpr double beat = 60.0 / 126.0;  // 21000 samples
    constexpr double eighth = beat / 2;
    constexpr int bars = 8;
    Mix mix(bars * 4 * beat);
    Noise noise(0x3A7Cu);
    const Chord chords[4] = {{33, {57, 60, 64, 69}},
                             {29, {57, 60, 65, 69}},
                             {36, {55, 60, 64, 67}},
                             {31, {55, 59, 62, 67}}};
    const int arpOrder[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar % 4];
        const double t0 = bar * 4 * beat;
        for (int e = 0; e < 8; ++e) {
            const double t = t0 + e * eighth;
            mix.Add({t, eighth * 0.6, Midi(c.tones[arpOrder[e]] + 12), 0.09f,
                     (e % 2 == 0) ? -0.35f : 0.35f, Wave::Triangle, 0.004, 0.08});
            // Bass: root, root, octave, root on the eighths of each half bar.
            const int bassNote = c.root + ((e % 4 == 2) ? 12 : 0);
            mix.Add({t, eighth * 0.7, Midi(bassNote), 0.28f, 0.0f, Wave::Pluck, 0.005, 0.06});
            // Hat on the off-beats, kick on one and three.
            if (e % 2 == 1) mix.AddNoise(t, 0.04, 8000, 7000, 1.5, 0.12f, 0.2f, noise, 0.1);
            if (e % 4 == 0) mix.AddThump(t, 120, 50, 0.18, 0.45f, 0.0f);
        }
        // A held pad under it, quieter than on the menu.
        for (int v = 0; v < 3; ++v) {
            mix.Add({t0, 4 * beat - 0.15, Midi(c.tones[v]), 0.035f, -0.3f + 0.3f * v,
                     Wave::Triangle, 0.1, 0.2});
        }
    }
    struct Step {
        double at;
        int note;
        double held;
    };
    const Step tune[] = {
        {0, 76, 0.5},    {0.5, 77, 0.5}, {1, 76, 1},  {2, 72, 1},   {3, 69, 1},     {4, 77, 1},
        {5, 76, 0.5},    {5.5, 74, 0.5}, {6, 72, 2},  {8, 79, 0.5}, {8.5, 81, 0.5}, {9, 79, 1},
        {10, 76, 1},     {11, 72, 1},    {12, 74, 1}, {13, 71, 1},  {14, 67, 2},    {16, 76, 0.5},
        {16.5, 77, 0.5}, {17, 76, 1},    {18, 81, 1}, {19, 79, 1},  {20, 77, 1},    {21, 76, 0.5},
        {21.5, 74, 0.5}, {22, 72, 2},    {24, 72, 1}, {25, 74, 1},  {26, 76, 1},    {27, 79, 1},
        {28, 74, 2},     {30, 71, 1},
    };
    for (const Step& s : tune) {
        mix.Add({s.at * beat, s.held * beat * 0.8, Midi(s.note), 0.14f, -0.15f, Wave::Pluck, 0.004,
                 0.15});
    }
    return mix.Finish(0.5f);
}

}  // namespace

std::vector<std::int16_t> SynthesizeEffect(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::Dealing:
            return Dealing();
        case SoundEffect::Click:
            return Click();
        case SoundEffect::RollingGift:
            return RollingGift();
        case SoundEffect::ClearStack:
            return ClearStack();
        case SoundEffect::PlayCard:
            return PlayCard();
        case SoundEffect::BreakOn:
            return BreakOn();
        case SoundEffect::Shuffle:
            return Shuffle();
    }
    return {};
}

std::vector<std::int16_t> SynthesizeTrack(MusicTrack track) {
    return track == MusicTrack::Menu ? MenuTrack() : MatchTrack();
}

}  // namespace spades
