/*
 * Fills a MenuHooks with callbacks that append to one shared list, so a test can check which menu
 * effects ran, in what order and with which argument.
 */
#pragma once
// The menu's hooks, each writing down its name (with its argument) as it runs.
#include <string>
#include <vector>

#include "features/MenuHooks.h"

namespace spades::test {

inline void RecordHooks(MenuHooks& hooks, std::vector<std::string>& ran) {
    // The closures keep a reference to ran, so the list must outlive the hooks; name is a bare
    // pointer, which suits string literals.
    const auto record = [&ran](const char* name) {
        return [&ran, name] { ran.emplace_back(name); };
    };
    hooks.ClaimCoinRewardFx = record("ClaimCoinRewardFx");
    hooks.ClaimCrystalRewardFx = record("ClaimCrystalRewardFx");
    hooks.ClaimTicketRewardFx = record("ClaimTicketRewardFx");
    hooks.ClaimItemFx = [&ran](std::int32_t id) {
        ran.push_back("ClaimItemFx " + std::to_string(id));
    };
    hooks.ClaimChipFx = [&ran](SnowManRwType type) {
        ran.push_back("ClaimChipFx " + std::to_string(static_cast<int>(type)));
    };
    hooks.SetNofti = record("SetNofti");
    hooks.PlayErrorAnim = record("PlayErrorAnim");
    hooks.RateMe = record("RateMe");
    hooks.SignIn = record("SignIn");
    hooks.InitNoelButton = record("InitNoelButton");
}

}  // namespace spades::test
