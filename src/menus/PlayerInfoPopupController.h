#pragma once
// The statistics popup of the menu ("stats"): the player's name, the cosmetics in use with how
// many of each kind are owned, the unlocked campaign levels, the matches and the win rate, the
// weekly and daily achievements, the won matches of every mode (solo and partnership), the
// music and sound switches and the sign-in button. Each opening shows the profile as it is
// now; a change of name or cosmetics, or a merged cloud copy, redraws it while it is open.
// Tapping a cosmetics cell opens that kind's selection panel (the shop's, over the popup),
// where a choice puts an item into use; closing the popup hides them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventChannel.h"
#include "profile/DataManager.h"
#include "records/ItemBase.h"
#include "services/AudioManager.h"
#include "shop/SelectSkinTabController.h"
#include "ui/BackKeyStack.h"
#include "ui/PopupHost.h"

namespace spades {

// The win rate as the popup writes it: wins x 100 / matches in 32-bit floating point, with at
// most two decimals (rounded half away from zero), no trailing zeros and no integer digit
// below 1, then "%": 2 of 3 read "66.67%", 1 of 200 ".5%", 1 of 4 "25%". No matches, and a
// rate that rounds to nothing, read "0%".
std::string WinRateText(std::int32_t winMatch, std::int32_t totalMatch);

struct PlayerInfoContext {
    DataManager& data;
    KeyValueStore& store;
    AudioManager& audio;
    BackKeyStack& backKeys;
    std::string webmailDomain;  // an account key of this domain is signed in
    // The sign-in button's press; the account sign-in is the cloud client's.
    std::function<void()> signIn;
    // What the selection panels buy and put into use with.
    ShopContext shop;
};

class PlayerInfoPopupController final : public PopupController {
  public:
    PlayerInfoPopupController(Node& root, PopupHost& host, PlayerInfoContext context);

    void OnOpen() override { SetUI(); }
    // Hides the selection panels.
    void OnClose() override;

    void SetUI();
    void SetSoundButton();
    void SetPlayerAvatar();
    void SetPanellInfo();
    void SetPlayerName();
    void SetSignInButton();
    // Switch the music / the sound effects, then redraw both switches.
    void SetMusicState();
    void SetSfxState();

    // The selection panel of an avatar, a card design or a board.
    void ShowSelection(ItemType kind);

    // The selection panels, over the rest of the popup.
    SelectSkinTabController<AvatarItem>* selectAvatarPanel = nullptr;
    SelectSkinTabController<BoardItem>* selectBoardPanel = nullptr;
    SelectSkinTabController<CardItem>* selectCardPanel = nullptr;

  private:
    void BuildCells(Node& root);
    void BuildStats(Node& root);
    void BuildModeTables(Node& root);
    void BuildSwitches(Node& root);

    PlayerInfoContext ctx_;
    Node* musicButton = nullptr;
    Node* sfxButton = nullptr;
    Node* muteSfxIcon = nullptr;
    Node* enableSfxIcon = nullptr;
    Node* muteMusicIcon = nullptr;
    Node* playerAvatar = nullptr;
    Node* cardicon = nullptr;
    Node* boardIcon = nullptr;
    Node* enableMusicIcon = nullptr;
    Node* levelUnlock = nullptr;
    Node* weeklyTop5 = nullptr;
    Node* weeklyTop1 = nullptr;
    Node* dailyCourse = nullptr;
    Node* cardSkin = nullptr;
    Node* boardSkin = nullptr;
    Node* avatar = nullptr;
    Node* winRate = nullptr;
    Node* match = nullptr;
    Node* nameText = nullptr;
    Node* signInButton = nullptr;
    // classicTable, blindBidTable, noFaceTable, mirrorTable, whizTable, suicideTable: the
    // solo count in child 1, the team count in child 2.
    std::array<Node*, 6> tables_{};
    std::unique_ptr<SelectionPanels> selections_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace spades
