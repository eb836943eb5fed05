#pragma once
// The item catalogues shipped in assets/catalog/: avatars.json, cards.json and boards.json,
// each a JSON array of entries in shop order, the free starter first. Items are matched by
// id alone, so ids must be unique over the three files together.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "records/ItemBase.h"

namespace spades {

struct ItemCatalogues {
    std::vector<AvatarItem> AvatarItemData;
    std::vector<spades::CardItem> CardItem;  // named like its element type, as the game names it
    std::vector<BoardItem> BoardItemData;

    bool operator==(const ItemCatalogues&) const = default;
};

// The entry of a catalogue with that id, or null.
template <class T>
const T* FindById(const std::vector<T>& catalogue, std::int32_t id) {
    const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                 [id](const T& item) { return item.id == id; });
    return it != catalogue.end() ? &*it : nullptr;
}

// The pictures of the items a campaign level unlocks, for its prize lines: the avatar's
// portrait, and the card design's icon or, taking its place, the board's; empty for none.
struct LevelItemIcons {
    std::string avatar;
    std::string cardOrBoard;
};
// `catalogues`: anything holding the three catalogues by their names (ItemCatalogues, the
// profile owner).
template <class Catalogues>
LevelItemIcons ItemsUnlockedAtLevel(const Catalogues& catalogues, std::int32_t level) {
    // A secret level's items wait for a win of that level just as an ordinary one's do.
    const auto unlockedHere = [level](const ItemBase& item) {
        return (item.conditionType == UnlockCondition::Level ||
                item.conditionType == UnlockCondition::LevelSecret) &&
               item.amountOfUnlockRequire == level;
    };
    LevelItemIcons icons;
    for (const AvatarItem& a : catalogues.AvatarItemData)
        if (unlockedHere(a)) icons.avatar = a.Avatar;
    for (const spades::CardItem& c : catalogues.CardItem)
        if (unlockedHere(c)) icons.cardOrBoard = c.CardIcon;
    for (const BoardItem& b : catalogues.BoardItemData)
        if (unlockedHere(b)) icons.cardOrBoard = b.BoardIcon;
    return icons;
}

// Reads the three files from `dir` and logs every problem CatalogueProblems finds; an
// unreadable file gives an empty catalogue (also logged).
ItemCatalogues LoadCatalogues(const std::filesystem::path& dir);

// What the game relies on and the content breaks, one line each: ids unique across the
// catalogues, a free starter first in each, every entry of its catalogue's kind, the pictures
// each kind needs, a name whose first word can stand as a computer player's name, an event
// name for event items and a level number for level items.
std::vector<std::string> CatalogueProblems(const ItemCatalogues& catalogues);

// The cosmetic of that kind (Avatar, Card or Board) and id, or null. `catalogues`: anything
// holding the three catalogues by their names (ItemCatalogues, the profile owner).
template <class Catalogues>
const ItemBase* FindItem(const Catalogues& catalogues, ItemType type, std::int32_t id) {
    switch (type) {
        case ItemType::Avatar:
            return FindById(catalogues.AvatarItemData, id);
        case ItemType::Card:
            return FindById(catalogues.CardItem, id);
        case ItemType::Board:
            return FindById(catalogues.BoardItemData, id);
        default:
            return nullptr;
    }
}

// The picture of the item with that id: an avatar's portrait, else a card design's icon, else
// a board's icon (ids are unique, so at most one matches); empty for none. `catalogues`:
// anything holding the three catalogues by their names (ItemCatalogues, the profile owner).
template <class Catalogues>
std::string ItemPicture(const Catalogues& catalogues, std::int32_t id) {
    if (const auto* b = FindById(catalogues.BoardItemData, id)) return b->BoardIcon;
    if (const auto* c = FindById(catalogues.CardItem, id)) return c->CardIcon;
    if (const auto* a = FindById(catalogues.AvatarItemData, id)) return a->Avatar;
    return {};
}

}  // namespace spades
