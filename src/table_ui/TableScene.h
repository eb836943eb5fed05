#pragma once
// The match table screen "MainScene": BuildTableScene makes every node of the table and its
// controllers (owned by the scene), the result panels among them, attaches the table as the
// engine's table and, when the tutorial content loads, the tutorial as its script. The
// application registers it as the scene's builder; the engine's OnSceneLoaded("MainScene")
// follows right after.
#include <functional>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "shop/ShopContext.h"

namespace spades {

class AudioManager;
class BackKeyStack;
class DataManager;
class FrameLoop;
class GameController;
class KeyValueStore;
class MatchResult;
class Random;
class ReplyQueue;
class Scene;
class SceneManager;

struct TableContext {
    GameController& game;
    SceneManager& scenes;
    FrameLoop& loop;
    KeyValueStore& store;
    DataManager* data;    // may be null (tests, headless)
    AudioManager* audio;  // may be null
    Random& random;
    // The end of the match: the result sequence, its claims, a match left before its end.
    MatchResult& result;
    std::string tutorialPath;
    // False for a match opened on purpose (from the command line): the tutorial, still
    // pending, waits for the next normal start.
    bool offerTutorial = true;
    // May be null (tests): the back key then reaches nothing.
    BackKeyStack* backKeys = nullptr;
    // The pause panels' item icons open the selection panels when there is a shop.
    std::optional<ShopContext> shop = std::nullopt;
    // The HINT button's answers come through `replies`, its coach draws its seeds from
    // `hintRandom` (never the match's generator); without both the table has no button.
    // `onHintShown` hears each answer's time from press to shown, in real microseconds.
    ReplyQueue* replies = nullptr;
    Random* hintRandom = nullptr;
    std::function<void(Micros)> onHintShown = {};
};

void BuildTableScene(Scene& scene, const TableContext& context);

}  // namespace spades
