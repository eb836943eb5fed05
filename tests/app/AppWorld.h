#pragma once
// A whole application on a virtual clock in a fresh data folder, driven through its scenes;
// it can be closed and started again on the same folder, as the game's next launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "match/MatchRecord.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "profile/StateKeys.h"

namespace spades::test {

struct AppWorld {
    // A new application on this data folder, the one before closed first; not started yet.
    Application& Open(AppOptions o = {}) {
        app.reset();
        o.dataDir = dir;
        if (!o.seed) o.seed = seed;
        app.emplace(clock, audio, std::move(o));
        return *app;
    }
    Application& Start(AppOptions o = {}) {
        Open(std::move(o)).Start();
        return *app;
    }
    Application& StartOnTheMenu(AppOptions o = {}) {
        Start(std::move(o));
        ToScene("MainMenu");
        return *app;
    }
    // A returning player: the tutorial played and the terms agreed.
    Application& StartReturning(AppOptions o = {}) {
        Open(std::move(o));
        SetFlag(app->store, StateKeys::Tutorial, true);
        SetFlag(app->store, StateKeys::AgreedTermOfService, true);
        app->Start();
        ToScene("MainMenu");
        return *app;
    }
    // A first start: the terms accepted on their panel, the tutorial taken as done.
    Application& StartNewPlayer(AppOptions o = {}) {
        StartOnTheMenu(std::move(o));
        SetFlag(app->store, StateKeys::Tutorial, true);
        AcceptTerms();
        return *app;
    }
    // Closed as the player closes it: every line written.
    void Close() { app.reset(); }

    template <class Pred>
    RunResult RunUntil(Pred&& done, double limitSeconds = 20000) {
        return RunVirtual(app->loop, clock, done, app->loop.Time() + SecondsToMicros(limitSeconds));
    }
    void ToScene(std::string_view scene, double limitSeconds = 10) {
        ASSERT_EQ(RunUntil([&] { return app->game._scene == scene; }, limitSeconds),
                  RunResult::Done)
            << scene;
    }
    // Frames of `step` each, as a display of 1/step frames a second shows them, until the
    // application is finished.
    RunResult RunInSteps(Micros step, int maxFrames = 1000000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            clock.Advance(step);
            app->Frame();
            if (app->Finished()) return RunResult::Done;
        }
        return RunResult::TimedOut;
    }
    // Every line the recorder hands on from now.
    std::vector<std::string>& Recorded() {
        app->recorder.onEnded = [this](const MatchRecord& r) {
            lines.push_back(ToLogJson(r).dump());
        };
        return lines;
    }
    // A missing node fails the test and stands in as an empty one.
    Node& Find(std::string_view name) {
        Node* n = app->scenes.Find(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? *n : missing;
    }
    void Tap(Node& node) {
        app->scenes.Tap(node.WorldPosition());
        app->Frame();
    }
    void Tap(std::string_view name) { Tap(Find(name)); }
    bool Shown(std::string_view name) { return Find(name).ActiveInHierarchy(); }
    // Shown, and false where no such node is (yet).
    bool Present(std::string_view name) {
        const Node* n = app->scenes.Find(name);
        return n && n->ActiveInHierarchy();
    }
    void Back() {
        app->scenes.PressBack();
        app->Frame();
    }
    // A first start asks for the terms before anything else.
    void AcceptTerms() {
        ASSERT_TRUE(Shown("termOfSerVicePanel"));
        Tap("termOfServiceToggle");
        Tap("AcceptTermsButton");
        ASSERT_FALSE(Shown("termOfSerVicePanel"));
        audio.effects.clear();
    }
    // What the analytics file holds so far.
    std::string Analytics() {
        if (app) app->writer.Flush();
        return ReadTextFile(dir / std::string(JsonLinesAnalytics::kFileName)).text;
    }

    TempDir temp;
    std::filesystem::path dir = temp.path;
    std::uint64_t seed = 11;  // for starts that name none
    std::vector<std::string> lines;
    VirtualClock clock;
    RecordingAudio audio;
    std::optional<Application> app;
    Node missing{"missing"};
};

}  // namespace spades::test
