#pragma once
// What the profile owner announces. Screens subscribe while their scene lives (menu texts,
// the statistics popup, the map, the shop); features subscribe for as long as they exist.
// Handlers read the live profile from the owner; an event only says what changed. Every
// event is published after the change and, where the change saves, after the save.
//
//   NewPlayer          a first run, before the new profile is made and first saved: the
//                      campaign reads its list into it, the weekly challenge sets up its week
//   NameChanged        playerName (a new identifier, or the one registered in the cloud)
//   CurrenciesChanged  coins, crystals, tickets, stars, chips or chests
//   ItemsChanged       the owned items or the cosmetics in use (and their pictures)
//   CloudCopyMerged    a cloud copy was merged into the live profile; everything may differ
//
// A returning player's profile is loaded when the owner is created, before anyone can
// listen; what is built from it (the campaign list) is built by its feature at creation.
#include "platform/EventChannel.h"

namespace spades {

struct NewPlayer {};
struct NameChanged {};
struct CurrenciesChanged {};
struct ItemsChanged {};
struct CloudCopyMerged {};

struct ProfileEvents {
    EventChannel<NewPlayer> newPlayer;
    EventChannel<NameChanged> nameChanged;
    EventChannel<CurrenciesChanged> currenciesChanged;
    EventChannel<ItemsChanged> itemsChanged;
    EventChannel<CloudCopyMerged> cloudCopyMerged;
};

}  // namespace spades
