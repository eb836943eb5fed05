#pragma once
// The pictures of the campaign screens, each a picture name and the tint it is drawn with:
// the map's node looks and tier marks, and the level popups' boxes, buttons, panels and marks.
// The screens only ever switch a node between these looks, so tests compare with them.
#include <array>
#include <string>

#include "platform/Color.h"
#include "platform/Scene.h"
#include "ui/Palette.h"

namespace spades {

struct Look {
    std::string picture;
    Color color = kWhite;

    bool operator==(const Look&) const = default;
    void ApplyTo(Node& node) const {
        node.picture = picture;
        node.color = color;
    }
    bool On(const Node& node) const { return node.picture == picture && node.color == color; }
};

inline constexpr Color kRequireMet = kWhite;
inline constexpr Color kRequireUnmet{0.95f, 0.25f, 0.22f, 1};  // red
inline constexpr Color kCountdown{1, 0.86f, 0.2f, 1};          // yellow

struct MapLooks {
    Look normalLevel{"ui/node", {0.2f, 0.5f, 0.86f, 1}};
    Look lockLevel{"ui/node_locked", {0.5f, 0.52f, 0.56f, 1}};
    Look secretLevel{"ui/node", {0.62f, 0.3f, 0.82f, 1}};
    Look unlockStar{"ui/star", kGold};
    Look lockStar{"ui/star", kDim};
};

struct PanelLooks {
    Look avaiableBG{"ui/panel", {0.16f, 0.42f, 0.26f, 1}};
    Look unAvaiableBG{"ui/panel", {0.2f, 0.21f, 0.26f, 1}};
    Look avaiableButton{"ui/button", {0.18f, 0.62f, 0.3f, 1}};
    Look unAvaiableButton{"ui/button", {0.45f, 0.47f, 0.5f, 1}};
    Look allyBackground{"ui/panel", {0.14f, 0.34f, 0.58f, 1}};
    Look enemyBackground{"ui/panel", {0.5f, 0.2f, 0.2f, 1}};
    Look allyDifficultBar{"ui/white", {0.4f, 0.78f, 1, 1}};
    Look enemyDifficultBar{"ui/white", {1, 0.55f, 0.3f, 1}};
    Look notAvailableSprite{"ui/panel", {0.12f, 0.12f, 0.16f, 1}};
    // Tier marks: a tier won, a tier still to play.
    std::array<Look, 3> completeBar{Look{"ui/star", kGold}, Look{"ui/star", kGold},
                                    Look{"ui/star", kGold}};
    std::array<Look, 3> currentBar{Look{"ui/star", kDim}, Look{"ui/star", kDim},
                                   Look{"ui/star", kDim}};
};

}  // namespace spades
