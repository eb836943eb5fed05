/*
 * Builds three opponent panels and later fills them through the pointers it handed out.
 * AddOpponentFrames must run first, since it sets the bot and bars entries that ShowOpponents and
 * ShowAlly follow without a null check. Those two find the parts by child position, so the order
 * in which parts are added is a contract between the functions. ShowOpponents sets content and
 * strength, ShowAlly the partner or enemy look.
 */
#include "campaign/OpponentFrames.h"

#include "profile/Catalogue.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {

constexpr int kSegments = 5;

}  // namespace

void AddOpponentFrames(Node& parent, float y, NodeTrio& bot, NodeTrio& bars) {
    for (std::size_t i = 0; i < 3; ++i) {
        // The panels stand at x -155, 0 and 155.
        const float x = 155.0f * (static_cast<float>(i) - 1);
        Node& panel =
            AddPicture(parent, "bot" + std::to_string(i + 1), "ui/panel", {x, y}, {146, 200});
        // The ring takes child 0, which leaves avatar at 1 and name at 2; a new part belongs after
        // these.
        AddPicture(panel, "ring", "ui/circle", {0, 44}, {92, 92}).color = kFrameShade;
        AddPicture(panel, "avatar", "", {0, 44}, {84, 84});
        // Names stand one word a line: room for three.
        AddText(panel, "name", "", {0, -35}, {138, 64}, 17);
        AddPicture(panel, "barTrack", "ui/white", {0, -78}, {126, 16}).color = kFrameShade;
        // The bar has no children but its segments, so a child's index is its segment number; the
        // track is kept outside for that reason.
        Node& bar = panel.AddChild("difficultBar");
        bar.position = {0, -78};
        for (int k = 0; k < kSegments; ++k)
            AddPicture(bar, "segment" + std::to_string(k), "ui/white",
                       {24.0f * static_cast<float>(k - 2), 0}, {20, 10});
        bot[i] = &panel;
        bars[i] = &bar;
    }
}

void SetBotDifficult(AILevel level, Node& bar) {
    // A level value of 0 lights one segment and 4 lights five. Any value outside 0 to 4 leaves the
    // whole bar dark instead of part filled.
    const int lit = static_cast<int>(level) + 1;
    for (int k = 0; k < kSegments; ++k)
        bar.Child(static_cast<std::size_t>(k))->SetActive(k < lit && lit <= kSegments && lit > 0);
}

void ShowOpponents(const NodeTrio& bot, const NodeTrio& bars, const LevelProfile& profile,
                   const std::vector<AvatarItem>& avatars,
                   const std::array<std::string, 3>& names) {
    const std::array<AILevel, 3> levels{profile.bot1, profile.bot2, profile.bot3};
    const std::array<std::int32_t, 3> ids{profile.bot1Avatar, profile.bot2Avatar,
                                          profile.bot3Avatar};
    for (std::size_t i = 0; i < 3; ++i) {
        SetBotDifficult(levels[i], *bars[i]);
        const AvatarItem* avatar = FindById(avatars, ids[i]);
        // An id the catalogue lacks clears the picture, so the avatar of the previous level does
        // not linger.
        bot[i]->Child(1)->picture = avatar ? avatar->Avatar : std::string();
        bot[i]->Child(2)->SetText(names[i]);
    }
}

void ShowAlly(const NodeTrio& bot, const NodeTrio& bars, std::int32_t ally,
              const PanelLooks& looks) {
    for (std::size_t i = 0; i < 3; ++i) {
        // Players count from 1 here: ally 2 marks the middle panel, and 0 marks none, so the three
        // panels take the enemy look.
        const bool partner = ally == static_cast<std::int32_t>(i) + 1;
        (partner ? looks.allyBackground : looks.enemyBackground).ApplyTo(*bot[i]);
        for (const auto& segment : bars[i]->Children())
            (partner ? looks.allyDifficultBar : looks.enemyDifficultBar).ApplyTo(*segment);
    }
}

}  // namespace spades
