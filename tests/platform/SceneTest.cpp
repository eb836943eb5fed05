/*
 * Runs whole scenes without a window: builders registered by name fill a scene, and the tests then
 * feed it pointer and keyboard input. Loads and input are queued and take effect in Frame, so
 * nearly every step is a request, a frame and then a check. Positions are centres, and hit tests
 * use the size around them after the transforms of the parents. Tweens and effects follow the
 * loop's game time. Nodes belong to their scene, so pointers to them end with it unless they were
 * made persistent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/SceneManager.h"

namespace spades {
namespace {

// The order of members matters: the loop is built from the clock and the scene manager from the
// loop, and they are destroyed the other way round.
struct SceneWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};

    void Frame() { loop.Frame(); }
    void Advance(double s) { AdvanceVirtual(loop, clock, SecondsToMicros(s)); }
};

// Adds a clickable control centred on the given point and counts its clicks. The counter is held
// by reference and must outlive the node. The node is returned so that a test can alter it
// further.
Node& Button(Node& parent, const char* name, Vec2 at, Vec2 size, int& clicks) {
    Node& b = parent.AddChild(name);
    b.layer = Layer::Control;
    b.position = at;
    b.size = size;
    b.button = ButtonState{true, [&clicks] { ++clicks; }};
    return b;
}

TEST(Scene, WorldTransformComposesAndHitTestsRotatedNodes) {
    Node root("root");
    root.position = {100, 50};
    root.rotation = 90;
    Node& child = root.AddChild("child");
    child.position = {10, 0};
    child.size = {20, 4};
    // The parent's quarter turn takes {10, 0} to {0, 10}, and adding {100, 50} gives {100, 60}.
    const Vec2 p = child.WorldPosition();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 60, 1e-4);
    // Turned a quarter: the long side now runs up the screen.
    EXPECT_TRUE(child.Contains({101, 69}));
    // Turned, the child covers x 98 to 102 and y 50 to 70. This point would be inside if the
    // rotation were ignored.
    EXPECT_FALSE(child.Contains({109, 60}));
    child.SetWorldPosition({0, 0});
    EXPECT_NEAR(child.WorldPosition().x, 0, 1e-4);
    EXPECT_NEAR(child.WorldPosition().y, 0, 1e-4);
}

TEST(Scene, FindCloneAndActivity) {
    Node root("root");
    Node& panel = root.AddChild("Panel");
    panel.AddChild("Label").SetText("hi");
    EXPECT_EQ(root.Find("Label")->Text(), "hi");
    auto copy = panel.Clone();
    copy->Find("Label")->SetText("copy");
    EXPECT_EQ(root.Find("Label")->Text(), "hi");  // a clone shares nothing
    Node& placed = root.Adopt(std::move(copy));
    // The copy goes behind the original, so searching from the root still finds the original's
    // label first.
    EXPECT_EQ(placed.SiblingIndex(), 1u);
    panel.SetActive(false);
    // The label itself was never switched off; it is inactive through its parent.
    EXPECT_FALSE(root.Find("Label")->ActiveInHierarchy());
    EXPECT_TRUE(placed.Find("Label")->ActiveInHierarchy());
}

TEST(Scene, LoadsReplaceTheSceneNextFrameAndKeepPersistentNodes) {
    SceneWorld w;
    std::vector<std::string> loaded;
    int built = 0;
    w.scenes.Register("A", [&](Scene& s) {
        ++built;
        s.Root().AddChild("inA");
        s.Root().AddChild("keep");
    });
    w.scenes.Register("B", [&](Scene& s) { s.Root().AddChild("inB"); });
    w.scenes.AddSceneLoaded([&](std::string_view n) { loaded.emplace_back(n); });
    w.scenes.LoadScene("A");
    // A load is just a request until the next frame.
    EXPECT_EQ(w.scenes.Active(), nullptr);
    w.Frame();
    ASSERT_NE(w.scenes.Find("inA"), nullptr);
    w.scenes.DontDestroyOnLoad(*w.scenes.Find("keep"));
    w.scenes.LoadScene("B");
    w.Frame();
    EXPECT_EQ(w.scenes.ActiveName(), "B");
    EXPECT_EQ(w.scenes.Find("inA"), nullptr);
    EXPECT_NE(w.scenes.Find("keep"), nullptr);
    // The list of loaded names checked below shows that this request is not announced either.
    w.scenes.LoadScene("nowhere");  // unknown: stays on B
    w.Frame();
    EXPECT_EQ(w.scenes.ActiveName(), "B");
    w.scenes.LoadSceneAsync("A");
    w.Frame();
    EXPECT_EQ(w.scenes.ActiveName(), "B");  // still drawn one more frame
    w.Frame();
    EXPECT_EQ(w.scenes.ActiveName(), "A");
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B", "A"}));
    // The second visit to A builds it afresh instead of bringing the old scene back.
    EXPECT_EQ(built, 2);
}

TEST(Scene, OwnedControllersDieWithTheirSceneNewestFirst) {
    SceneWorld w;
    std::vector<int> order;
    struct Probe {
        Probe(std::vector<int>* o, int i) : out(o), id(i) {}
        ~Probe() { out->push_back(id); }
        std::vector<int>* out;
        int id;
    };
    w.scenes.Register("A", [&](Scene& s) {
        s.Own<Probe>(&order, 1);
        s.Own<Probe>(&order, 2);
    });
    w.scenes.Register("B", [](Scene&) {});
    w.scenes.LoadScene("A");
    w.Frame();
    // Leaving A inside the test is needed for more than the check: order is destroyed before w, so
    // a Probe still owned by the scene would then write to a dead vector.
    w.scenes.LoadScene("B");
    w.Frame();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(Scene, ButtonsFireOnReleaseOverTheSameControlAndTheTopmostWins) {
    SceneWorld w;
    int under = 0, over = 0, disabled = 0;
    w.scenes.Register("A", [&](Scene& s) {
        // This one covers x -100 to 100 and the next x 0 to 100. So {60, 0} lies on both, where
        // the later sibling wins, and {-60, 0} on the lower one alone.
        Button(s.Root(), "under", {0, 0}, {200, 200}, under);
        Button(s.Root(), "over", {50, 0}, {100, 100}, over);
        Button(s.Root(), "off", {0, 300}, {100, 100}, disabled).button->interactable = false;
    });
    w.scenes.LoadScene("A");
    w.Frame();
    w.scenes.Tap({60, 0});
    w.Frame();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(w.scenes.Selected()->name, "over");
    w.scenes.Tap({-60, 0});
    w.Frame();
    EXPECT_EQ(under, 1);
    // Pressed on one control, released on another: nothing.
    w.scenes.PointerDown({-60, 0});
    w.Frame();
    w.scenes.PointerUp({60, 0});
    w.Frame();
    // Still the two clicks of the taps before.
    EXPECT_EQ(under + over, 2);
    int sounds = 0;
    w.scenes.AddClickListener([&] { ++sounds; });
    w.scenes.Tap({0, 300});
    w.Frame();
    EXPECT_EQ(disabled, 0);
    EXPECT_EQ(sounds, 0);  // a disabled button makes no click
    w.scenes.Tap({60, 0});
    w.Frame();
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(over, 2);
    // A hidden control takes nothing.
    w.scenes.Find("over")->SetActive(false);
    // The same point as before now reaches the control underneath.
    w.scenes.Tap({60, 0});
    w.Frame();
    EXPECT_EQ(under, 2);
    EXPECT_EQ(sounds, 2);
}

// A text field takes the keyboard when pressed and loses it to a press elsewhere; what is
// typed goes to the field that has it, filtered and limited; Enter submits.
TEST(Scene, TypingGoesToTheTextFieldThatHasTheKeyboard) {
    SceneWorld w;
    int submits = 0, changes = 0, clicks = 0;
    Node* field = nullptr;
    w.scenes.Register("A", [&](Scene& s) {
        field = &s.Root().AddChild("field");
        field->layer = Layer::Control;
        field->size = {200, 40};
        field->SetText("");
        // The 8 is the greatest number of characters; the callbacks follow for submitting and for
        // changes.
        field->textField = TextFieldState{8, [&] { ++submits; }, [&] { ++changes; }};
        Button(s.Root(), "button", {0, 200}, {100, 100}, clicks);
    });
    w.scenes.LoadScene("A");
    w.Frame();
    w.scenes.TypeText("lost");  // no field has the keyboard yet
    w.Frame();
    EXPECT_EQ(field->Text(), "");
    w.scenes.Tap({0, 0});
    w.Frame();
    EXPECT_EQ(w.scenes.KeyboardField(), field);
    w.scenes.TypeText("a<b>c");
    w.scenes.TypeText("\xc3\xa9\t d");  // not ASCII, a tab: dropped
    w.Frame();
    // The angle brackets are dropped from the first piece, and the two bytes of the accented
    // letter and the tab from the second, which leaves "abc" and " d".
    EXPECT_EQ(field->Text(), "abc d");
    EXPECT_EQ(changes, 2);
    w.scenes.TypeText("efghij");  // eight characters at most
    w.scenes.TypeKey(SceneManager::TypedKey::Backspace);
    w.Frame();
    // Five characters were there, so "efg" fits and "hij" is lost; the backspace then takes the g.
    // Typing and erasing report one change each, which brings the count to 4.
    EXPECT_EQ(field->Text(), "abc def");
    w.scenes.TypeText("<");  // nothing changes, nobody hears of it
    w.Frame();
    EXPECT_EQ(changes, 4);
    w.scenes.TypeKey(SceneManager::TypedKey::Enter);
    w.Frame();
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(field->Text(), "abc def");

    // Typed and then pressed within one frame: the press sees what was typed.
    std::string seen;
    // Replaces the handler made by Button, so it has to count the click itself. It reads the field
    // at the moment of the click.
    w.scenes.Find("button")->button->onClick = [&] {
        ++clicks;
        seen = field->Text();
    };
    w.scenes.TypeText("!");
    // Input of one frame is handled in the order it came, so "!" arrives before the press and "?"
    // after the keyboard is gone.
    w.scenes.Tap({0, 200});
    w.scenes.TypeText("?");  // after the press: the field no longer has the keyboard
    w.Frame();
    EXPECT_EQ(seen, "abc def!");
    EXPECT_EQ(field->Text(), "abc def!");
    w.scenes.GiveKeyboard(field);
    // Takes the "!" away again, so the text is back to "abc def" for the checks below.
    w.scenes.TypeKey(SceneManager::TypedKey::Backspace);
    w.Frame();

    // Hidden, it takes nothing; a press elsewhere takes the keyboard away.
    field->SetActive(false);
    EXPECT_EQ(w.scenes.KeyboardField(), nullptr);
    field->SetActive(true);
    w.scenes.Tap({0, 200});
    w.Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(w.scenes.KeyboardField(), nullptr);
    w.scenes.TypeKey(SceneManager::TypedKey::Backspace);
    w.Frame();
    EXPECT_EQ(field->Text(), "abc def");
    w.scenes.GiveKeyboard(field);
    EXPECT_EQ(w.scenes.KeyboardField(), field);
    // A field of a scene that went has no keyboard.
    w.scenes.LoadScene("A");
    // The builder runs again and points field at a new node, which must not inherit the keyboard
    // from the old one.
    w.Frame();
    EXPECT_EQ(w.scenes.KeyboardField(), nullptr);
}

TEST(Scene, APressThatMovesFarEnoughDragsItsDraggableControlAndClicksNothing) {
    SceneWorld w;
    int clicks = 0, outside = 0;
    std::vector<Vec2> drags;
    w.scenes.Register("A", [&](Scene& s) {
        Node& view = s.Root().AddChild("view");
        view.layer = Layer::Control;
        view.size = {400, 400};
        view.drag = DragState{[&](Vec2 d) { drags.push_back(d); }};
        // The button is a child of the draggable view, so a press on it may become either a click
        // or a drag of the view.
        Button(view, "inside", {0, 0}, {100, 100}, clicks);
        Button(s.Root(), "outside", {0, 400}, {100, 100}, outside);
    });
    w.scenes.LoadScene("A");
    w.Frame();
    // Less than the drag start: no drag, and the release still clicks.
    w.scenes.PointerDown({0, 0});
    w.scenes.PointerMove({0, SceneManager::kDragStart - 1});
    w.scenes.PointerUp({0, SceneManager::kDragStart - 1});
    w.Frame();
    EXPECT_TRUE(drags.empty());
    EXPECT_EQ(clicks, 1);
    // Past it: the first call carries the whole way from the press, later ones the steps, the
    // moves of one frame are one; the release ends the drag without a click.
    w.scenes.PointerDown({0, 0});
    w.scenes.PointerMove({0, 5});
    w.scenes.PointerMove({0, 20});
    w.Frame();
    w.scenes.PointerMove({3, 50});
    w.Frame();
    w.scenes.PointerUp({3, 60});
    w.Frame();
    // From the press at {0, 0} the moves to 5 and 20 join into {0, 20}; going on to {3, 50} adds
    // {3, 30}, and the release at {3, 60} adds the last {0, 10}.
    EXPECT_EQ(drags, (std::vector<Vec2>{{0, 20}, {3, 30}, {0, 10}}));
    EXPECT_EQ(clicks, 1);
    // A drag begun on the view's own background works too; moves with nothing pressed, or on
    // a control outside any draggable one, drag nothing.
    drags.clear();
    // Inside the view, which reaches 200 each way, but off the button, which reaches 50.
    w.scenes.PointerDown({150, -150});
    w.scenes.PointerMove({150, -100});
    w.scenes.PointerUp({150, -100});
    w.scenes.PointerMove({150, 0});
    w.scenes.PointerDown({0, 400});
    w.scenes.PointerMove({0, 450});
    // Back on the control where the press began. With no draggable parent the long move starts no
    // drag, so this still clicks.
    w.scenes.PointerUp({0, 400});
    w.Frame();
    EXPECT_EQ(drags, (std::vector<Vec2>{{0, 50}}));
    EXPECT_EQ(outside, 1);
}

TEST(Scene, ControlsShieldWorldObjectsAndTheNearestWorldObjectIsHit) {
    SceneWorld w;
    w.scenes.Register("A", [&](Scene& s) {
        for (int i = 0; i < 2; ++i) {
            Node& card = s.Root().AddChild("card" + std::to_string(i));
            card.raycastTarget = true;
            card.size = {100, 100};
            // card0 gets 10 and card1 gets 9; the smaller z is the nearer one.
            card.z = static_cast<float>(10 - i);
        }
        Node& backdrop = s.Root().AddChild("backdrop");
        backdrop.layer = Layer::Control;
        backdrop.raycastTarget = true;
        backdrop.size = {50, 50};
        backdrop.position = {200, 0};
    });
    w.scenes.LoadScene("A");
    w.Frame();
    EXPECT_EQ(w.scenes.WorldObjectAt({0, 0})->name, "card1");
    EXPECT_EQ(w.scenes.ControlAt({0, 0}), nullptr);
    // It has no button: being a raycast target on the control layer is enough to be found.
    EXPECT_EQ(w.scenes.ControlAt({200, 0})->name, "backdrop");
    EXPECT_EQ(w.scenes.WorldObjectAt({300, 0}), nullptr);
}

TEST(Scene, ALoadRequestedByAButtonWaitsForTheNextFrame) {
    SceneWorld w;
    int clicks = 0;
    w.scenes.Register("A", [&](Scene& s) {
        Node& b = Button(s.Root(), "leave", {0, 0}, {100, 100}, clicks);
        b.button->onClick = [&] {
            ++clicks;
            w.scenes.LoadScene("B");
            // Destroying the scene at once would destroy this handler while it runs.
            EXPECT_NE(w.scenes.Find("leave"), nullptr);  // still alive inside its handler
        };
    });
    w.scenes.Register("B", [](Scene&) {});
    w.scenes.LoadScene("A");
    w.Frame();
    w.scenes.Tap({0, 0});
    w.Frame();
    EXPECT_EQ(clicks, 1);
    // The frame that handled the tap leaves the scene alone; the frame after it makes the change.
    EXPECT_EQ(w.scenes.ActiveName(), "A");
    EXPECT_EQ(w.scenes.Selected()->name, "leave");
    w.Frame();
    EXPECT_EQ(w.scenes.ActiveName(), "B");
    // The selected node went with its scene, so the selection must be cleared and not left
    // dangling.
    EXPECT_EQ(w.scenes.Selected(), nullptr);
}

TEST(Scene, EffectsAndTweensRunOnGameTimeAndStopWithThePause) {
    SceneWorld w;
    w.scenes.Register("A", [](Scene& s) {
        s.Root().AddChild("fx");
        s.Root().AddChild("mover");
    });
    w.scenes.LoadScene("A");
    w.Frame();
    Node& fx = *w.scenes.Find("fx");
    Node& mover = *w.scenes.Find("mover");
    fx.PlayEffect("Shuffle", false, 2.0);
    w.scenes.MoveTo(mover, {100, 0}, 1.0, Ease::Linear);
    w.Advance(0.5);
    EXPECT_NEAR(mover.position.x, 50, 0.5);
    w.loop.timeScale = 0;
    w.Advance(5);
    // Five seconds at scale zero add nothing, so the mover stays half way along.
    EXPECT_NEAR(mover.position.x, 50, 0.5);
    EXPECT_TRUE(fx.effect.playing);
    w.loop.timeScale = 1;
    w.Advance(0.6);
    // 1.1 s of game time have passed for a move of 1 s; the end is exactly the target, with no
    // overshoot.
    EXPECT_FLOAT_EQ(mover.position.x, 100);
    EXPECT_EQ(w.scenes.RunningTweens(), 0u);
    // Brings game time to 2.1 s, past the 2 s of the effect.
    w.Advance(1.0);
    EXPECT_FALSE(fx.effect.playing);
    EXPECT_EQ(fx.effect.plays, 1);
}

TEST(Scene, ATweenWhoseNodeIsDestroyedEndsQuietly) {
    SceneWorld w;
    w.scenes.Register("A", [](Scene& s) { s.Root().AddChild("holder").AddChild("mover"); });
    w.scenes.LoadScene("A");
    w.Frame();
    w.scenes.MoveTo(*w.scenes.Find("mover"), {100, 0}, 1.0);
    // Destroys the node while its tween is still running; the next frames must drop the tween
    // without touching the dead node.
    w.scenes.Find("holder")->DestroyChildren();
    w.Advance(0.5);
    EXPECT_EQ(w.scenes.RunningTweens(), 0u);
}

}  // namespace
}  // namespace spades
