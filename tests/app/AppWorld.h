#pragma once
// A whole application on a virtual clock in a fresh data folder, driven through its scenes:
// runs until a condition holds, finds nodes by name and taps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "match/MatchRecord.h"
#include "platform/TempDir.h"

namespace spades::test {

// A whole application on a virtual clock in a fresh data folder.
struct AppWorld {
    explicit AppWorld(AppOptions o = {}) : app(clock, audio, Prepare(std::move(o))) {}

    AppOptions Prepare(AppOptions o) {
        o.dataDir = dir;
        if (!o.seed) o.seed = 11;
        return o;
    }

    template <class Pred>
    RunResult RunUntil(Pred&& done, double limitSeconds = 20000) {
        return RunVirtual(app.loop, clock, done, app.loop.Time() + SecondsToMicros(limitSeconds));
    }
    // Frames of `step` each, as a display of 1/step frames a second shows them, until the
    // application is finished.
    RunResult RunInSteps(Micros step, int maxFrames = 1000000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            clock.Advance(step);
            app.Frame();
            if (app.Finished()) return RunResult::Done;
        }
        return RunResult::TimedOut;
    }
    // Every line the recorder hands on from now.
    std::vector<std::string>& Recorded() {
        app.recorder.onEnded = [this](const MatchRecord& r) {
            lines.push_back(ToLogJson(r).dump());
        };
        return lines;
    }
    Node& Find(std::string_view name) {
        Node* n = app.scenes.Find(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    void Tap(std::string_view name) {
        app.scenes.Tap(Find(name).WorldPosition());
        app.Frame();
    }

    bool Shown(std::string_view name) { return Find(name).ActiveInHierarchy(); }
    void Back() {
        app.scenes.PressBack();
        app.Frame();
    }
    // A first start asks for the terms before anything else.
    void AcceptTerms() {
        ASSERT_TRUE(Shown("termOfSerVicePanel"));
        Tap("termOfServiceToggle");
        Tap("AcceptTermsButton");
        ASSERT_FALSE(Shown("termOfSerVicePanel"));
        audio.effects.clear();
    }

    TempDir temp;
    std::filesystem::path dir = temp.path;
    std::vector<std::string> lines;
    VirtualClock clock;
    RecordingAudio audio;
    Application app;
};

}  // namespace spades::test
