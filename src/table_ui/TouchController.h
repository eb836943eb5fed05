#pragma once
// Reads the pointer once per frame: a press that starts over no control and hits a world
// object tagged "Card" is a touch on that card, handed to the human seat (which decides
// whether it is that seat's turn and whether the card may be played).
#include "platform/FrameLoop.h"

namespace spades {

class GameController;
class SceneManager;

class TouchController final : public Behaviour {
  public:
    TouchController(GameController& game, SceneManager& scenes, FrameLoop& loop);
    ~TouchController() override;
    TouchController(const TouchController&) = delete;
    TouchController& operator=(const TouchController&) = delete;

    void Update() override;

  private:
    GameController& game_;
    SceneManager& scenes_;
    FrameLoop& loop_;
};

}  // namespace spades
