/*
 * Builds the profile popup once with empty values, then fills it from the profile, the audio state
 * and the stored email whenever SetUI runs. The constructor keeps pointers to the nodes that
 * change, so the setters rely on all the Build steps having run. Item cells open selection panels,
 * and profile events lead back to SetUI while the popup is showing. The two sound switches change
 * the audio state first and redraw from it afterwards. The helpers at the top turn match counts
 * and item lists into short texts.
 */
#include "menus/PlayerInfoPopupController.h"

#include <charconv>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "campaign/CampaignRules.h"
#include "platform/services/SignIn.h"
#include "profile/StateKeys.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {

constexpr Color kOnGreen{0.45f, 0.90f, 0.50f, 1};
constexpr Color kOffGrey{0.70f, 0.72f, 0.75f, 1};
constexpr Color kCaption{0.75f, 0.82f, 0.92f, 1};

// The decimal digits of `digits` (no sign, with or without a point) rounded half away from
// zero to two decimals, trailing zeros and a lone leading zero dropped.
std::string TwoDecimals(std::string digits) {
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    // Without a point the fraction must be set empty by hand: npos + 1 wraps to 0, and substr
    // would copy the whole number into the fraction.
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // The third decimal decides the rounding, so it is read before resize cuts it off. The resize
    // also pads short fractions: "12.5" gives "50".
    const bool up = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(2, '0');
    // Rounding works on the digits without the point, so a carry passes from the decimals into the
    // whole part. For "66.666664" the digits "6666" become "6667", later split into "66.67".
    std::string number = whole + fraction;
    if (up) {
        std::size_t i = number.size();
        // Trailing nines turn to zero until a digit can take the carry. If all were nines, a new
        // leading 1 is needed: "99.996" gives "9999", then "0000", then "10000", which ends as
        // "100".
        while (i > 0 && number[i - 1] == '9')
            number[--i] = '0';
        if (i == 0)
            number.insert(number.begin(), '1');
        else
            ++number[i - 1];
    }
    // The last two digits are the decimals again, and the padding above guarantees that there are
    // at least two.
    whole = number.substr(0, number.size() - 2);
    fraction = number.substr(number.size() - 2);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (!whole.empty() && whole.front() == '0')
        whole.erase(whole.begin());
    // A value of zero has lost all its digits by now and must still read "0". A fraction below one
    // keeps no leading zero, so "0.05" comes out as ".05".
    if (fraction.empty()) return whole.empty() ? "0" : whole;
    return whole + "." + fraction;
}

// Counts the profile's entries of one type against the catalogue's size, such as "3/12". An item
// listed twice counts twice.
std::string Owned(const DataManager& d, ItemType type, std::size_t inCatalogue) {
    int n = 0;
    for (const ItemBase& item : d.data.itemList)
        n += item.type == type;
    return std::to_string(n) + "/" + std::to_string(inCatalogue);
}

// The order of the cells from left to right; the arrays in BuildCells and its assignments to the
// members use the same indices.
constexpr std::array<ItemType, 3> kKinds = {ItemType::Avatar, ItemType::Card, ItemType::Board};

}  // namespace

std::string WinRateText(std::int32_t winMatch, std::int32_t totalMatch) {
    // Guards the division below for a player without matches.
    if (totalMatch <= 0) return "0%";
    const float rate = static_cast<float>(winMatch) * 100.0f / static_cast<float>(totalMatch);
    // The shortest digits that read back as this float, then rounded as decimals.
    char buffer[64];
    // Fixed format keeps an exponent out of the text, which TwoDecimals could not read. The sign
    // is taken off here and put back below.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(rate), std::chars_format::fixed);
    if (error != std::errc()) return "0%";
    const std::string text = TwoDecimals(std::string(buffer, end));
    // The minus returns only if something is left after rounding, so a rate of -0.001 reads "0%"
    // and not "-0%".
    return (rate < 0 && text != "0" ? "-" : "") + text + "%";
}

PlayerInfoPopupController::PlayerInfoPopupController(Node& root, PopupHost& host,
                                                     PlayerInfoContext context)
    : ctx_(std::move(context)) {
    AddBackdrop(root, "backdrop", {0, 0, 0, 0.6f});
    AddWindow(root, "window", {0, 0}, {520, 940}).color.a = 1;
    Bold(AddText(root, "StatsTitle", "PROFILE", {0, 408}, {300, 44}, 30));
    nameText = &Bold(AddText(root, "nameText", "", {0, 360}, {460, 36}, 24));
    // The callback is tested at each click, so a build without sign-in still shows the button and
    // only logs.
    signInButton = &AddButton(root, "signInButton", "Sign in", {0, 312}, {280, 48}, [this] {
        if (ctx_.signIn)
            ctx_.signIn();
        else
            spdlog::info("account sign-in is not available in this build");
    });
    BuildCells(root);
    BuildStats(root);
    BuildModeTables(root);
    BuildSwitches(root);
    // The handler keeps a reference to the host, so the host must outlive this button.
    AddButton(root, "StatsClose", "CLOSE", {0, -400}, {200, 52}, [&host] { host.Close(); });
    // A choice there shows here through the profile's items event.
    selections_ = std::make_unique<SelectionPanels>(root, ctx_.shop, &ctx_.backKeys, nullptr);
    selectAvatarPanel = &selections_->avatar;
    selectBoardPanel = &selections_->board;
    selectCardPanel = &selections_->card;

    // The name text is never switched off by itself here, so its being active in the hierarchy
    // tells whether the popup is showing. Events that arrive while it is hidden change nothing,
    // and the values stay old until the next SetUI.
    const auto redraw = [this] {
        if (nameText->ActiveInHierarchy()) SetUI();
    };
    // The handlers capture this, so the subscriptions are held as a member and must not outlive
    // the controller.
    ProfileEvents& events = ctx_.data.events;
    subscriptions_.push_back(
        events.nameChanged.Subscribe([redraw](const NameChanged&) { redraw(); }));
    subscriptions_.push_back(
        events.itemsChanged.Subscribe([redraw](const ItemsChanged&) { redraw(); }));
    subscriptions_.push_back(
        events.cloudCopyMerged.Subscribe([redraw](const CloudCopyMerged&) { redraw(); }));
}

void PlayerInfoPopupController::BuildCells(Node& root) {
    constexpr std::array<std::string_view, 3> captions = {"Avatars", "Card designs", "Boards"};
    constexpr std::array<std::string_view, 3> cells = {"AvatarCell", "CardCell", "BoardCell"};
    constexpr std::array<std::string_view, 3> iconNames = {"playerAvatar", "cardicon", "boardIcon"};
    constexpr std::array<std::string_view, 3> countNames = {"avatar", "cardSkin", "boardSkin"};
    // Collected by index first, then handed to the named members. Mind the names: playerAvatar is
    // the picture, while avatar is the text with the owned count.
    std::array<Node*, 3> icons{}, counts{};
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        const ItemType kind = kKinds[i];
        Node& cell = AddPicture(root, std::string(cells[i]), "ui/panel",
                                {-160.0f + 160.0f * static_cast<float>(i), 200}, {150, 140});
        cell.color = kCellBlue;
        // The kind is captured by value because the loop variable is gone by the time of a click.
        cell.button = ButtonState{true, [this, kind] { ShowSelection(kind); }};
        AddText(cell, "caption", std::string(captions[i]), {0, 52}, {140, 26}, 16).color = kCaption;
        icons[i] = &AddPicture(cell, std::string(iconNames[i]), "", {0, 4}, {64, 64});
        counts[i] = &Bold(AddText(cell, std::string(countNames[i]), "", {0, -48}, {140, 30}, 22));
    }
    playerAvatar = icons[0];
    cardicon = icons[1];
    boardIcon = icons[2];
    avatar = counts[0];
    cardSkin = counts[1];
    boardSkin = counts[2];
}

void PlayerInfoPopupController::BuildStats(Node& root) {
    struct Tile {
        std::string_view name, caption;
        // Points at the member to fill, so the loop can store each new text node in its own field.
        Node** value;
    };
    const std::array<Tile, 6> tiles = {{{"levelUnlock", "Levels open", &levelUnlock},
                                        {"match", "Matches", &match},
                                        {"winRate", "Win rate", &winRate},
                                        {"weeklyTop1", "Weekly #1", &weeklyTop1},
                                        {"weeklyTop5", "Weekly top 5", &weeklyTop5},
                                        {"dailyCourse", "Daily courses", &dailyCourse}}};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Two rows of three: index 4 has column 4 % 3 = 1, so it sits at x = 0 in the lower row, y
        // = -15.
        const Vec2 at{-160.0f + 160.0f * static_cast<float>(i % 3), i < 3 ? 70.0f : -15.0f};
        Node& tile =
            AddPicture(root, std::string(tiles[i].name) + "Tile", "ui/panel", at, {150, 74});
        tile.color = {0.10f, 0.16f, 0.24f, 1};
        AddText(tile, "caption", std::string(tiles[i].caption), {0, 18}, {140, 24}, 15).color =
            kCaption;
        *tiles[i].value =
            &Bold(AddText(tile, std::string(tiles[i].name), "", {0, -12}, {140, 34}, 24));
    }
}

void PlayerInfoPopupController::BuildModeTables(Node& root) {
    constexpr std::array<float, 3> x = {-110, 95, 185};
    constexpr std::array<float, 3> width = {220, 90, 90};
    Node& header = AddRow(root, "ModeHeader", -80, 28, x, width, 18);
    header.Child(0)->SetText("Wins by mode");
    header.Child(1)->SetText("Solo");
    header.Child(2)->SetText("Team");
    for (std::size_t i = 0; i < 3; ++i) {
        header.Child(i)->text->bold = true;
        header.Child(i)->color = kCaption;
    }
    header.Child(0)->text->align = TextAlign::Left;
    // SetPanellInfo fills the rows by index, so its list of counts must keep this order; a mode
    // moved here alone would show another mode's wins.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> modes = {{
        {"classicTable", "Classic"},
        {"blindBidTable", "Blind Bid"},
        {"noFaceTable", "No Face"},
        {"mirrorTable", "Mirror"},
        {"whizTable", "Whiz"},
        {"suicideTable", "Suicide"},
    }};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        // Rows are 28 high and 30 apart, from y = -112 down to -262 for the sixth. In each row
        // child 0 is the mode's name, child 1 the solo wins and child 2 the team wins.
        Node& row = AddRow(root, std::string(modes[i].first),
                           -112.0f - 30.0f * static_cast<float>(i), 28, x, width, 20);
        row.Child(0)->SetText(std::string(modes[i].second));
        row.Child(0)->text->align = TextAlign::Left;
        tables_[i] = &row;
    }
}

void PlayerInfoPopupController::BuildSwitches(Node& root) {
    // The on and off parameters are references to the member pointers, which the helper sets. Both
    // texts share one position, so just one may be active at a time; SetSoundButton sees to that.
    const auto switchButton = [&root](std::string name, std::string caption, float x,
                                      std::function<void()> onClick, Node*& on, Node*& off,
                                      std::string iconName) -> Node& {
        Node& b = AddButton(root, std::move(name), "", {x, -320}, {200, 54}, std::move(onClick));
        Node& label = *b.Find("label");
        label.SetText(std::move(caption));
        label.text->fontSize = 22;
        // The caption moves left and narrows to leave room for the state text at x = 62.
        label.position = {-28, 0};
        label.size = {130, 40};
        on = &Bold(AddText(b, "enable" + iconName + "Icon", "ON", {62, 0}, {60, 36}, 20));
        on->color = {0.10f, 0.50f, 0.20f, 1};
        off = &Bold(AddText(b, "mute" + iconName + "Icon", "OFF", {62, 0}, {60, 36}, 20));
        off->color = {0.40f, 0.40f, 0.42f, 1};
        return b;
    };
    musicButton = &switchButton(
        "musicButton", "MUSIC", -115, [this] { SetMusicState(); }, enableMusicIcon, muteMusicIcon,
        "Music");
    sfxButton = &switchButton(
        "sfxButton", "SOUND", 115, [this] { SetSfxState(); }, enableSfxIcon, muteSfxIcon, "Sfx");
}

void PlayerInfoPopupController::ShowSelection(ItemType kind) {
    selections_->Open(kind);
}

// Closes the selection along with the popup, so that no panel is left open behind it.
void PlayerInfoPopupController::OnClose() {
    selections_->Close();
}

void PlayerInfoPopupController::SetUI() {
    SetSoundButton();
    SetPlayerAvatar();
    SetPanellInfo();
    SetPlayerName();
    SetSignInButton();
}

// Both switches are redrawn from the audio state, whichever was clicked. A switch that is off has
// its button and caption at half opacity.
void PlayerInfoPopupController::SetSoundButton() {
    const auto show = [](Node& button, Node& on, Node& off, bool isOn) {
        const float alpha = isOn ? 1.0f : 0.5f;
        button.color.a = alpha;
        button.Find("label")->color.a = alpha;
        on.SetActive(isOn);
        off.SetActive(!isOn);
    };
    show(*sfxButton, *enableSfxIcon, *muteSfxIcon, ctx_.audio.isSfxOn());
    show(*musicButton, *enableMusicIcon, *muteMusicIcon, ctx_.audio.isMusicOn());
}

void PlayerInfoPopupController::SetPlayerAvatar() {
    playerAvatar->picture = ctx_.data.avatar;
}

void PlayerInfoPopupController::SetPanellInfo() {
    const DataManager& d = ctx_.data;
    const PlayerData& p = d.data;
    cardSkin->SetText(Owned(d, ItemType::Card, d.CardItem.size()));
    boardSkin->SetText(Owned(d, ItemType::Board, d.BoardItemData.size()));
    avatar->SetText(Owned(d, ItemType::Avatar, d.AvatarItemData.size()));
    levelUnlock->SetText(std::to_string(UnlockedLevelCount(p)));
    match->SetText(std::to_string(p.totalMatch));
    winRate->SetText(WinRateText(p.winMatch, p.totalMatch));
    // Solo and team wins per mode, in the row order of BuildModeTables.
    const std::array<std::pair<std::int32_t, std::int32_t>, 6> counts = {{
        {p.classicSoloCount, p.classicTeamCount},
        {p.blindBidSoloCount, p.blindBidTeamCount},
        {p.noFaceSoloCount, p.noFaceTeamCount},
        {p.mirrorSoloCount, p.mirrorTeamCount},
        {p.whizSoloCount, p.whizTeamCount},
        {p.suicideSoloCount, p.suicideTeamCount},
    }};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        tables_[i]->Child(1)->SetText(std::to_string(counts[i].first));
        tables_[i]->Child(2)->SetText(std::to_string(counts[i].second));
    }
    weeklyTop1->SetText(std::to_string(p.weeklyTop1Count));
    weeklyTop5->SetText(std::to_string(p.weeklyTop5Count));
    dailyCourse->SetText(std::to_string(p.dailyCourseCount));
    // An equipped id that is not in the catalogue gives a null pointer and a blank picture; the
    // board below is treated likewise.
    const auto* card = FindById(d.CardItem, p.currentCard.id);
    cardicon->picture = card ? card->CardIcon : "";
    const auto* board = FindById(d.BoardItemData, p.currentBoard.id);
    boardIcon->picture = board ? board->BoardIcon : "";
}

void PlayerInfoPopupController::SetPlayerName() {
    nameText->SetText(ctx_.data.data.playerName);
}

void PlayerInfoPopupController::SetSignInButton() {
    // Worked out anew from the stored email on each redraw. Once signed in, the button stays
    // visible but is dimmed and takes no clicks.
    const bool signedIn = IsSignedInAccount(Read(ctx_.store, StateKeys::Email), ctx_.webmailDomain);
    signInButton->button->interactable = !signedIn;
    signInButton->color.a = signedIn ? 0.6f : 1.0f;
    signInButton->Find("label")->SetText(signedIn ? "You have signed in" : "Sign in");
}

void PlayerInfoPopupController::SetMusicState() {
    // The switch comes before the redraw, which reads the new state back from the audio; the
    // reverse order would show the old one. SetSfxState follows the same order.
    ctx_.audio.SwitchMusicOnOff();
    SetSoundButton();
}

void PlayerInfoPopupController::SetSfxState() {
    ctx_.audio.SwitchSfxOnOff();
    SetSoundButton();
}

}  // namespace spades
