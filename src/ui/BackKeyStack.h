#pragma once
// The device back key. Whoever shows an overlay that the key should answer (a popup, a panel,
// the quit panel, the table's pause panel) pushes a handler while the overlay is up; a press
// calls the newest handler only. With none pushed, the scene's default runs (the table's own
// handling, quitting from the menu); a scene sets it when it is built. The application owns
// the one stack and hands it to the scenes.
//
// A handler lives as long as the BackKeyHandle it was pushed with: dropping the handle
// removes that handler wherever it lies, so an overlay that closes out of turn takes only its
// own handler away, and a scene's handlers go with the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"

namespace spades {

struct BackKeyEntries;

class BackKeyHandle {
  public:
    BackKeyHandle() = default;
    ~BackKeyHandle() { Release(); }
    BackKeyHandle(BackKeyHandle&& other) noexcept;
    BackKeyHandle& operator=(BackKeyHandle&& other) noexcept;
    BackKeyHandle(const BackKeyHandle&) = delete;
    BackKeyHandle& operator=(const BackKeyHandle&) = delete;

    void Release();
    bool Held() const { return id_ != 0 && !stack_.expired(); }

  private:
    friend class BackKeyStack;
    BackKeyHandle(std::weak_ptr<BackKeyEntries> stack, std::uint64_t id)
        : stack_(std::move(stack)), id_(id) {}

    std::weak_ptr<BackKeyEntries> stack_;
    std::uint64_t id_ = 0;
};

class BackKeyStack final : public Behaviour {
  public:
    using Handler = std::function<void()>;

    BackKeyStack(FrameLoop& loop, const SceneManager& scenes);
    ~BackKeyStack() override;
    BackKeyStack(const BackKeyStack&) = delete;
    BackKeyStack& operator=(const BackKeyStack&) = delete;

    [[nodiscard]] BackKeyHandle Push(Handler handler);
    // The scene's default; while two are held (a scene being replaced) the newer one counts.
    [[nodiscard]] BackKeyHandle SetDefault(Handler handler);

    // One press: the newest handler, else the default, else nothing.
    void Press();
    // Handlers pushed, not counting defaults.
    std::size_t Depth() const;

    // A press of the key in this frame.
    void Update() override;

  private:
    BackKeyHandle Add(Handler handler, bool isDefault);

    FrameLoop& loop_;
    const SceneManager& scenes_;
    std::shared_ptr<BackKeyEntries> entries_;
};

}  // namespace spades
