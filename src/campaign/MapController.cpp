/*
 * Builds the map once in the constructor and afterwards only restyles and moves it. The
 * constructor reduces the campaign list to one node per level number, sorts the nodes into mapList
 * and secretList, works out the scroll limit and calls Init. Init reads the profile again for
 * looks and marks, and runs again on a cloud merge. Dragging and FindCurrentLevel both end in
 * ScrollTo, which keeps the holder between lowest_ and 0.
 */
#include "campaign/MapController.h"

#include <algorithm>
#include <cmath>

#include "campaign/CampaignRules.h"

namespace spades {

namespace {

constexpr float kSpacing = 180;    // between neighbouring nodes along the map
constexpr float kFirstY = -340;    // the first node, with the map at its lowest scroll
constexpr float kTopMargin = 130;  // the last node, at the other end, below the covered part
constexpr float kSwing = 150;      // how far the path winds left and right
constexpr float kNodeSize = 96;
constexpr float kSecretSize = 108;
constexpr float kMarkSize = 30;
constexpr float kMarkGap = 32;
constexpr int kPathDots = 2;
// The dots of the path keep to the gap between a node's tier marks and the next node.
constexpr float kGapFrom = 92, kGapTo = kSpacing - 62;

// Node 0 stands at (0, -340); node 1 at about (134, -160), since sin(1.1) is near 0.89.
Vec2 Slot(std::size_t k) {
    const auto f = static_cast<float>(k);
    return {kSwing * std::sin(f * 1.1f), kFirstY + f * kSpacing};
}

}  // namespace

MapController::MapController(Node& view, float visibleTop, DataManager& data,
                             std::function<void(std::int32_t)> onOpen, MapLooks mapLooks)
    : looks(std::move(mapLooks)), data_(data) {
    // The handler keeps a pointer to this controller, which therefore has to outlive any dragging
    // of the view.
    view.drag = DragState{[this](Vec2 delta) { Scroll(delta.y); }};
    view.raycastTarget = true;
    mapHolder = &view.AddChild("mapHolder");

    // The levels in list order: the first entry of a number makes its node.
    std::vector<std::pair<std::int32_t, bool>> levels;  // number, secret
    // The secret flag comes from the first entry of a number; later entries with that number are
    // passed over.
    for (const LevelProfile& e : data_.data.profileList)
        if (std::none_of(levels.begin(), levels.end(),
                         [&](const auto& l) { return l.first == e.level; }))
            levels.emplace_back(e.level, e.isSecret);

    Node& path = mapHolder->AddChild("path");
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const Vec2 a = Slot(k - 1), b = Slot(k);
        for (int d = 0; d < kPathDots; ++d) {
            // The fraction of the way from one node to the next: 92/180, about 0.51, for the first
            // dot and 118/180, about 0.66, for the second. The division needs kPathDots to be at
            // least 2.
            const float t =
                (kGapFrom + (kGapTo - kGapFrom) * static_cast<float>(d) / (kPathDots - 1)) /
                kSpacing;
            Node& dot = path.AddChild("dot");
            dot.picture = "ui/circle";
            dot.color = {1, 1, 1, 0.35f};
            dot.size = {12, 12};
            dot.position = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }

    for (std::size_t k = 0; k < levels.size(); ++k) {
        const auto [level, secret] = levels[k];
        const float size = secret ? kSecretSize : kNodeSize;
        Node& node = mapHolder->AddChild((secret ? "Secret_" : "Level_") + std::to_string(level));
        node.position = Slot(k);
        node.size = {size, size};
        // The button holds its own copies of the callback and the number, because the loop's
        // variables are gone by the time it is tapped.
        node.button = ButtonState{true, [onOpen, level = level] { onOpen(level); }};
        if (!secret) {
            const auto tiers = EntriesOf(data_.data.profileList, level).size();
            for (std::size_t i = 0; i < tiers; ++i) {
                Node& mark = node.AddChild("Tier" + std::to_string(i));
                // Centres the row on the node: three tiers give x of -32, 0 and 32, and the middle
                // mark sits 8 higher. The level came from the list, so tiers is at least 1 and the
                // unsigned subtraction cannot wrap.
                const float x =
                    (static_cast<float>(i) - static_cast<float>(tiers - 1) / 2) * kMarkGap;
                mark.position = {x, size / 2 + 4 + (std::fabs(x) < 1 ? 8.0f : 0.0f)};
                mark.size = {kMarkSize, kMarkSize};
            }
        }
        // The label goes in after the marks, so that child i of an ordinary node is the mark of
        // tier i, as Init expects.
        Node& label = node.AddChild("levelText");
        label.size = {size, size / 2};
        label.text = TextContent{"", secret ? 36.0f : 34.0f, true, TextAlign::Center};
        CampaignID id{&node, level, &label};
        id.SetLevelText(level);
        (secret ? secretList : mapList).push_back(id);
    }

    const float last = levels.empty() ? kFirstY : Slot(levels.size() - 1).y;
    // At this holder position the last node stands kTopMargin below visibleTop. With visibleTop
    // 400 and ten levels, the last node is at 1280 and the limit is -1010. A short map gets 0 and
    // does not scroll.
    lowest_ = std::min(0.0f, visibleTop - kTopMargin - last);
    merged_ = data_.events.cloudCopyMerged.Subscribe([this](const CloudCopyMerged&) { Init(); });
    Init();
}

// Restyles the nodes already made and adds or removes none, so it can be repeated whenever the
// profile changes.
int MapController::Init() {
    const PlayerData& profile = data_.data;
    for (const CampaignID& id : mapList) {
        const auto entries = EntriesOf(profile.profileList, id.campaignID);
        const bool open = LevelUnlocked(profile, id.campaignID);
        (open ? looks.normalLevel : looks.lockLevel).ApplyTo(*id.node);
        for (std::size_t i = 0; i < id.node->ChildCount(); ++i) {
            Node& mark = *id.node->Child(i);
            if (&mark == id.levelText) continue;
            // The index check leaves a mark unlit when the list now holds fewer tiers than it did
            // when the node was built.
            const bool won = i < entries.size() && profile.profileList[entries[i]].isPlayed;
            (won ? looks.unlockStar : looks.lockStar).ApplyTo(mark);
        }
        id.SetLevelText(id.campaignID);
    }
    for (const CampaignID& id : secretList) {
        const bool open = LevelUnlocked(profile, id.campaignID);
        (open ? looks.secretLevel : looks.lockLevel).ApplyTo(*id.node);
        id.SetLevelText(id.campaignID);
    }
    leveUnlock = UnlockedLevelCount(profile);
    return leveUnlock;
}

void MapController::FindCurrentLevel(std::int32_t level) {
    if (level == 0) level = 1;
    for (const auto* list : {&mapList, &secretList})
        for (const CampaignID& id : *list)
            if (id.campaignID == level) {
                // The holder moves by the opposite of where the node stands in the view.
                const Vec2 at = id.node->WorldPosition();
                const Vec2 view = mapHolder->parent()->WorldPosition();
                // A node 300 above the view's origin with the holder at -100 asks for -400. A
                // number without a node never gets here, and the map stays put.
                ScrollTo(mapHolder->position.y - (at.y - view.y));
                return;
            }
}

void MapController::Scroll(float dy) {
    ScrollTo(mapHolder->position.y + dy);
}

void MapController::ScrollTo(float y) {
    // clamp needs its lower bound not above the upper one; the constructor's min with 0 ensures
    // that.
    mapHolder->position.y = std::clamp(y, lowest_, 0.0f);
}

}  // namespace spades
