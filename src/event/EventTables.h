#pragma once
// The seasonal event's content (assets/event.json): the event's name, the record of its
// matches (entry fee, round limit, draw coins, its three computer players, the mode), the
// final prizes by rank (ranks 1 to 5, then one prize for every other rank), the snowman's
// prizes and the chip exchange's offers. An item is written by kind and id only and read
// into the catalogue's own record, so prizes and offers are owned and used like bought items.
//
// Checked when loaded: a flashMode record with a round limit, computer players the catalogue
// holds, six final prizes, at least three snowman prizes of a positive amount whose weights add
// up to 100, offers of a cosmetic or a ticket at a price of at least one chip. A table that
// fails is refused with one log line naming the file and the list, and the event stays closed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonRecord.h"
#include "profile/Catalogue.h"
#include "records/ItemBase.h"
#include "records/NoelLevelProfile.h"
#include "records/SnowManRwType.h"

namespace spades {

// The prize of one final rank; an item whose id is 0 is no item.
struct EventReward {
    ItemBase item1;
    ItemBase item2;
    ItemBase item3;
    std::int32_t coinReward = 0;
    std::int32_t cashReward = 0;  // crystals
    std::int32_t ticket = 0;

    bool operator==(const EventReward&) const = default;
    static constexpr auto Fields() {
        using E = EventReward;
        return std::tuple{Field("item1", &E::item1),           Field("item2", &E::item2),
                          Field("item3", &E::item3),           Field("coinReward", &E::coinReward),
                          Field("cashReward", &E::cashReward), Field("ticket", &E::ticket)};
    }
};

// One prize of the snowman's draw; `percent` is its share of 100.
struct SnowManReward {
    std::int32_t percent = 0;
    std::int32_t amountOfReward = 0;
    SnowManRwType type = SnowManRwType::Coin;

    bool operator==(const SnowManReward&) const = default;
    static constexpr auto Fields() {
        using S = SnowManReward;
        return std::tuple{Field("percent", &S::percent),
                          Field("amountOfReward", &S::amountOfReward), Field("type", &S::type)};
    }
};

// "Coin", "Crystal", "Ticket", "Red Chip", "Blue Chip", "Green Chip"; "Reward" for another value.
std::string_view RewardName(SnowManRwType type);

// One offer of the chip exchange: a cosmetic or a ticket for red, blue and green chips (a
// price of 0: that colour is not needed).
struct ItemExchange {
    ItemBase item;
    std::int32_t currency1Price = 0;  // red
    std::int32_t currency2Price = 0;  // blue
    std::int32_t currency3Price = 0;  // green

    bool operator==(const ItemExchange&) const = default;
    static constexpr auto Fields() {
        using X = ItemExchange;
        return std::tuple{Field("item", &X::item), Field("currency1Price", &X::currency1Price),
                          Field("currency2Price", &X::currency2Price),
                          Field("currency3Price", &X::currency3Price)};
    }
};

// Prizes 0 to 4 are ranks 1 to 5, prize 5 every other rank.
inline constexpr std::size_t kEventPrizes = 6;

struct EventTables {
    std::string eventName;
    NoelLevelProfile profile;
    std::vector<EventReward> listReward;
    std::vector<SnowManReward> rewardList;  // the snowman's, in draw order
    std::vector<ItemExchange> listItem;     // the exchange's, in display order
};

// nullopt, with one log line naming the file and the list, for a table that fails a check.
std::optional<EventTables> LoadEventTables(const std::filesystem::path& file,
                                           const ItemCatalogues& catalogues);

}  // namespace spades
