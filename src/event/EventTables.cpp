/*
 * Turns the event's JSON file into one EventTables, or into nothing when a check fails.
 * LoadEventTables reads a section, passes it to its check, and then goes on to the next; the
 * checks share the ContentTable and return at once when it has already failed, so later ones never
 * look at half-read data. The checks also complete what they read: computer players get their
 * names, and prizes and cosmetic offers get full catalogue records. The rest of the event code
 * relies on these limits and doesn't test them again.
 */
#include "event/EventTables.h"

#include "features/ContentTable.h"

namespace spades {

namespace {

constexpr std::int32_t kEventMostRounds = 50;
constexpr std::int32_t kEventMostCoins = 1000000;

// A prize slot or an offer written as {"type", "id"}: the catalogue's record of that kind and
// id takes its place. False for a kind that is not a cosmetic or an id the catalogue lacks.
bool TakeCatalogueItem(const ItemCatalogues& catalogues, ItemBase& item) {
    // The lookup needs both kind and id, and the whole record is then replaced. When nothing is
    // found the item is left as it was read.
    const ItemBase* entry = FindItem(catalogues, item.type, item.id);
    if (!entry) return false;
    item = *entry;
    return true;
}

std::string EventEntry(std::size_t i) {
    // Counts from 1 for the log reader: index 0 reads "entry 1".
    return "entry " + std::to_string(i + 1);
}

// Takes the profile by reference because it also fills in the names of the three computer players.
void CheckEventProfile(ContentTable& table, const ItemCatalogues& catalogues, NoelLevelProfile& p) {
    constexpr const char* name = "profile";
    if (!table.Ok()) return;
    if (p.mode != GameMode::flashMode)
        return table.Fail(name,
                          "must be a flashMode match (mode 13): no other mode ends by rounds");
    if (p.limitRound < 1 || p.limitRound > kEventMostRounds)
        return table.Fail(name, "needs a limitRound from 1 to " + std::to_string(kEventMostRounds));
    // NoelEvent::PlayEvent passes the negated cost to AddGold, so a cost below 0 would pay the
    // player for entering.
    if (p.cost < 0 || p.cost > kEventMostCoins || p.drawReward.amount < 0 ||
        p.drawReward.amount > kEventMostCoins)
        return table.Fail(
            name, "needs a cost and draw coins from 0 to " + std::to_string(kEventMostCoins));
    // The chips of a match are written there when it is won.
    if (p.currencyReward_1 || p.currencyReward_2 || p.currencyReward_3)
        return table.Fail(name, "must leave currencyReward_1 to currencyReward_3 at 0");
    // Pairs an avatar id with the address of the matching name field, so the loop can write the
    // catalogue's name straight into the profile.
    for (const auto& [avatar, id] :
         {std::pair{p.bot1Avatar, &p.bot1ID}, std::pair{p.bot2Avatar, &p.bot2ID},
          std::pair{p.bot3Avatar, &p.bot3ID}}) {
        const AvatarItem* a = FindById(catalogues.AvatarItemData, avatar);
        if (!a)
            return table.Fail(name, "names avatar " + std::to_string(avatar) +
                                        ", which the catalogue does not hold");
        *id = a->name;
    }
}

void CheckFinalPrizes(ContentTable& table, const ItemCatalogues& catalogues,
                      std::vector<EventReward>& prizes) {
    constexpr const char* name = "listReward";
    if (!table.Ok()) return;
    // NoelEvent::PrizeIndex gives 0 to 5 and Prize reads the list with at(), so a shorter list
    // would throw for some ranks.
    if (prizes.size() != kEventPrizes)
        return table.Fail(name, "holds " + std::to_string(prizes.size()) +
                                    " prizes; ranks 1 to 5 and every other rank need 6");
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        EventReward& prize = prizes[i];
        if (prize.coinReward < 0 || prize.cashReward < 0 || prize.ticket < 0)
            return table.Fail(name, EventEntry(i) + " has an amount below 0");
        // Pointers, so the catalogue record lands in the prize itself; ClaimReward later pushes
        // that record into the player's items. An id of 0 is skipped and stays an empty slot.
        for (ItemBase* item : {&prize.item1, &prize.item2, &prize.item3})
            if (item->id != 0 && !TakeCatalogueItem(catalogues, *item))
                return table.Fail(name,
                                  EventEntry(i) + " names an item the catalogue does not hold");
    }
}

void CheckSnowManPrizes(ContentTable& table, const std::vector<SnowManReward>& prizes) {
    constexpr const char* name = "rewardList";
    if (!table.Ok()) return;
    // The draw keeps its last pick when nothing is drawn, and it starts at the third prize.
    if (prizes.size() < 3) return table.Fail(name, "needs at least 3 prizes");
    for (std::size_t i = 0; i < prizes.size(); ++i)
        if (prizes[i].amountOfReward <= 0)
            return table.Fail(name, EventEntry(i) + " has an amount of 0 or less");
    // The filter accepts every entry, so the weights are checked as one group.
    table.CheckWeights(name, "", EntriesWhere(prizes, [](const SnowManReward&) { return true; }),
                       [](const SnowManReward& p) { return p.percent; });
}

void CheckExchangeOffers(ContentTable& table, const ItemCatalogues& catalogues,
                         std::vector<ItemExchange>& offers) {
    constexpr const char* name = "listItem";
    if (!table.Ok()) return;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        ItemExchange& offer = offers[i];
        const std::int32_t prices[] = {offer.currency1Price, offer.currency2Price,
                                       offer.currency3Price};
        // One colour above 0 is enough: prices 0, 5, 0 pass and 0, 0, 0 fail. Without this a
        // ticket offer could be taken for nothing again and again. A negative price is refused
        // because ExchangeItem subtracts it, which would add chips.
        bool priced = false;
        for (const std::int32_t price : prices) {
            if (price < 0) return table.Fail(name, EventEntry(i) + " has a price below 0");
            priced |= price > 0;
        }
        if (!priced) return table.Fail(name, EventEntry(i) + " costs no chip");
        // Must come before the lookup, which fails for a kind that is not a cosmetic.
        if (offer.item.type == ItemType::Ticket) continue;
        if (!TakeCatalogueItem(catalogues, offer.item))
            return table.Fail(name, EventEntry(i) +
                                        " offers neither a ticket nor a cosmetic of the "
                                        "catalogue");
    }
}

}  // namespace

// The returned views point at string literals, so callers may keep them.
std::string_view RewardName(SnowManRwType type) {
    switch (type) {
        case SnowManRwType::Coin:
            return "Coin";
        case SnowManRwType::Cash:
            return "Crystal";
        case SnowManRwType::Ticket:
            return "Ticket";
        case SnowManRwType::RedChip:
            return "Red Chip";
        case SnowManRwType::BlueChip:
            return "Blue Chip";
        case SnowManRwType::GreenChip:
            return "Green Chip";
    }
    return "Reward";
}

std::optional<EventTables> LoadEventTables(const std::filesystem::path& file,
                                           const ItemCatalogues& catalogues) {
    ContentTable table(file);
    EventTables t;
    t.eventName = table.Text("eventName");
    t.profile = table.Object<NoelLevelProfile>("profile");
    CheckEventProfile(table, catalogues, t.profile);
    t.listReward = table.List<EventReward>("listReward");
    CheckFinalPrizes(table, catalogues, t.listReward);
    t.rewardList = table.List<SnowManReward>("rewardList");
    CheckSnowManPrizes(table, t.rewardList);
    t.listItem = table.List<ItemExchange>("listItem");
    CheckExchangeOffers(table, catalogues, t.listItem);
    // The single place where success is decided: a failure in one of the checks above ends here as
    // nullopt, and the partly filled tables are dropped.
    if (!table.Finish("seasonal event")) return std::nullopt;
    return t;
}

}  // namespace spades
