#pragma once
// The record shared by every cosmetic item (avatars, card designs, boards). Ownership and
// the current selection match items by id alone, so ids are unique over all catalogues.
// Pictures live only in the catalogue entries and are looked up by id; a picture is a name
// that the client knows how to draw.
#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"

namespace spades {

enum class ItemType : std::int32_t {
    Cash = 0,
    Coin = 1,
    Avatar = 2,
    Card = 3,
    Board = 4,
    Ticket = 5
};
enum class BuyCurrency : std::int32_t { Cash = 0, Coin = 1 };
enum class UnlockCondition : std::int32_t {
    Star = 0,
    Level = 1,
    LevelSecret = 2,
    Event = 3,
    SpecialMode = 4
};

template <>
struct EnumBounds<ItemType> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 5;
};
template <>
struct EnumBounds<BuyCurrency> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 1;
};
template <>
struct EnumBounds<UnlockCondition> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 4;
};

struct ItemBase {
    ItemType type = ItemType::Cash;
    BuyCurrency currency = BuyCurrency::Cash;
    UnlockCondition conditionType = UnlockCondition::Star;
    std::int32_t price = 0;
    std::int32_t id = 0;
    std::string name;
    std::string description;
    std::int32_t amountOfUnlockRequire = 0;
    bool isLocked = false;
    std::string eventName;

    bool operator==(const ItemBase&) const = default;

    static constexpr auto Fields() {
        using I = ItemBase;
        return std::tuple{Field("type", &I::type),
                          Field("currency", &I::currency),
                          Field("conditionType", &I::conditionType),
                          Field("price", &I::price),
                          Field("id", &I::id),
                          Field("name", &I::name),
                          Field("description", &I::description),
                          Field("amountOfUnlockRequire", &I::amountOfUnlockRequire),
                          Field("isLocked", &I::isLocked),
                          Field("eventName", &I::eventName)};
    }
};

// The three catalogue kinds: the item record plus the names of its pictures.
struct AvatarItem : ItemBase {
    std::string Avatar;  // portrait

    bool operator==(const AvatarItem&) const = default;
    static constexpr auto Fields() {
        return std::tuple_cat(ItemBase::Fields(), std::tuple{Field("Avatar", &AvatarItem::Avatar)});
    }
};

struct CardItem : ItemBase {
    std::string CardFace;  // the texture holding every card face
    std::string CardBack;
    std::string CardIcon;  // small picture for lists and prize panels

    bool operator==(const CardItem&) const = default;
    static constexpr auto Fields() {
        return std::tuple_cat(ItemBase::Fields(),
                              std::tuple{Field("CardFace", &CardItem::CardFace),
                                         Field("CardBack", &CardItem::CardBack),
                                         Field("CardIcon", &CardItem::CardIcon)});
    }
};

struct BoardItem : ItemBase {
    std::string Board;  // table background
    std::string BoardIcon;

    bool operator==(const BoardItem&) const = default;
    static constexpr auto Fields() {
        return std::tuple_cat(ItemBase::Fields(),
                              std::tuple{Field("Board", &BoardItem::Board),
                                         Field("BoardIcon", &BoardItem::BoardIcon)});
    }
};

}  // namespace spades
