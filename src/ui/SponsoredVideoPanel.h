#pragma once
// The full-screen panel of the sponsored video (platform/services/SponsoredVideo.h): it comes
// up over whichever scene is shown when a video starts, counts the seconds down on game time
// with a bar that fills as the video runs, and closes on its CLOSE button or the back key.
// Closed before the end the video grants nothing; the panel says when the reward is earned.
// The application makes one on the persistent root for the life of the process.
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"
#include "platform/services/SponsoredVideo.h"
#include "ui/BackKeyStack.h"

namespace spades {

class SponsoredVideoPanel {
  public:
    SponsoredVideoPanel(SceneManager& scenes, FrameLoop& loop, BackKeyStack& backKeys,
                        SponsoredVideo& video);
    ~SponsoredVideoPanel();
    SponsoredVideoPanel(const SponsoredVideoPanel&) = delete;
    SponsoredVideoPanel& operator=(const SponsoredVideoPanel&) = delete;

    bool Shown() const { return root_->active(); }
    // The close button and the back key.
    void Close();

    Node* countdownText = nullptr;  // "Reward in 12", then the reward line
    Node* progressBar = nullptr;    // filled as the video runs
    Node* closeButton = nullptr;

  private:
    void Open(double seconds);
    void ShowLeft();
    Routine Countdown();

    FrameLoop& loop_;
    BackKeyStack& backKeys_;
    SponsoredVideo& video_;
    Node* root_ = nullptr;
    Node* spade_ = nullptr;
    double length_ = 0;
    BackKeyHandle back_;
    Subscription shown_;
};

}  // namespace spades
