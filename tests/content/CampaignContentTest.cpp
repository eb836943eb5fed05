// The shipped campaign (assets/campaign.json), what the campaign code expects of its form and
// what the item catalogues and the settings ask of it, and the measured difficulty curve in
// docs/campaign-balance.json that scripts/campaign-balance writes from it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "profile/Catalogue.h"
#include "records/LevelProfile.h"

namespace spades {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kAssets = SPADES_ASSET_DIR;
const std::string kBalance = std::string(SPADES_ASSET_DIR) + "/../docs/campaign-balance.json";

// A file that cannot be opened raises nothing here: the stream only marks itself failed and the
// parser gets empty text. So the tests that call this directly first assert that the result is an
// object or holds the keys they need.
Json ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str());
}

// Everything the form asks of the entries, one line per fault.
struct CampaignCheck {
    // Both are references, so a check must not outlive the list and the catalogues it was built
    // on.
    const std::vector<LevelProfile>& list;
    const ItemCatalogues& catalogues;
    std::vector<std::string> problems;
    std::map<int, std::size_t> firstEntry;  // level number -> index of its first entry
    std::set<int> ordinary, secret;

    void Fault(std::size_t i, const std::string& what) {
        problems.push_back("entry " + std::to_string(i) + " (level " +
                           std::to_string(list[i].level) + "): " + what);
    }

    // Walks the list group by group: one entry for a secret level, three in a row for an ordinary
    // one. The loop header has no increment because each branch moves i by what it has used. This
    // fills firstEntry, ordinary and secret, so it has to run before Entries and Items.
    void Groups() {
        for (std::size_t i = 0; i < list.size();) {
            const LevelProfile& e = list[i];
            // Tested before firstEntry is written, so the first place of a level keeps its index.
            // Repeats are passed one entry at a time, so an ordinary level listed again in full
            // gives three faults.
            if (firstEntry.count(e.level)) {
                Fault(i, "the level number stands in two places of the list");
                ++i;
                continue;
            }
            firstEntry[e.level] = i;
            if (e.isSecret) {
                secret.insert(e.level);
                if (e.difficultLevel != DifficultLevel::Easy) Fault(i, "secret entry not Easy");
                ++i;
                continue;
            }
            ordinary.insert(e.level);
            // Kept because i moves on below and may end at list.size(), where Fault would have no
            // entry to read.
            const std::size_t first = i;
            bool ordered = true;
            // On break neither tier nor i moves, so the entry that did not belong starts the next
            // group. Without entry 8 of the small campaign, level 3 has only entries 6 and 7, and
            // i stays at 8, which is then the secret level.
            for (int tier = 0; tier < 3; ++tier, ++i) {
                if (i >= list.size() || list[i].level != e.level || list[i].isSecret) {
                    Fault(first, "an ordinary level needs three entries");
                    break;
                }
                // The cast relies on Easy, Normal and Hard being 0, 1 and 2. Once false the flag
                // stays false, so two swapped tiers give one fault and not two.
                ordered = ordered && list[i].difficultLevel == static_cast<DifficultLevel>(tier);
            }
            if (!ordered) Fault(first, "tiers out of the order Easy, Normal, Hard");
        }
    }

    // Goes through the entries in list order and carries forward what the earlier ones give. It
    // needs firstEntry complete, to tell a level that stands further on from one that does not
    // exist.
    void Entries() {
        int starsBefore = 0;        // one star per entry won before this one
        int previousOrdinary = -1;  // the ordinary level before, in campaign order
        for (std::size_t i = 0; i < list.size(); ++i) {
            const LevelProfile& e = list[i];
            const bool opensLevel = !e.isSecret && e.difficultLevel == DifficultLevel::Easy;
            if (e.isPlayed || e.lastGameWon || !e.timeLock.empty())
                Fault(i, "progress flags or lock time set");
            if (static_cast<int>(e.mode) > static_cast<int>(GameMode::WhizTeam))
                Fault(i, "not a campaign mode");
            if (e.teammate != (IsPartnership(e.mode) ? 1 : 0))
                Fault(i, "teammate does not match the mode");
            if (e.targetPoint <= 0 || e.goldReward < 0 || e.crystalReward < 0 || e.chestReward < 0)
                Fault(i, "target or prize out of range");
            if (e.type == RequireType::Stage) {
                // The tests below narrow down and at most one of them speaks. Normal and Hard may
                // name their own level: entry 4 naming level 2 finds its first entry at 3, which
                // is earlier. Entry 3 naming level 2 finds itself and fails.
                const auto it = firstEntry.find(e.amountOfRequire);
                if (it == firstEntry.end())
                    Fault(i, "Stage requirement names no level of the campaign");
                else if (it->second >= i)
                    Fault(i, "Stage requirement names a level that is not before it");
                else if (opensLevel && e.amountOfRequire != previousOrdinary)
                    Fault(i, "first entry does not require the level before it");
            } else if (e.amountOfRequire < 0 || e.amountOfRequire > starsBefore) {
                // with no more stars than the entries before it can give, the first entry
                // of all is free, and a player who won everything so far goes on
                Fault(i, "Star requirement beyond the stars the entries before it give");
            }
            Bots(i);
            // Secret entries count too, so this equals i at the top of each pass: entry 9 may ask
            // for at most 9 stars.
            ++starsBefore;
            // Set after the checks, so an opening entry is compared with the ordinary level before
            // it and not with itself. Secret levels leave it alone and do not break the chain.
            if (opensLevel) previousOrdinary = e.level;
        }
    }

    // The name in an entry has to equal the catalogue's name for that avatar, so renaming an
    // avatar in the catalogue means changing the campaign as well.
    void Bots(std::size_t i) {
        const LevelProfile& e = list[i];
        const std::pair<std::int32_t, const std::string*> bots[] = {
            {e.bot1Avatar, &e.bot1ID}, {e.bot2Avatar, &e.bot2ID}, {e.bot3Avatar, &e.bot3ID}};
        std::set<std::int32_t> faces;
        for (const auto& [avatar, name] : bots) {
            const AvatarItem* item = FindById(catalogues.AvatarItemData, avatar);
            if (!item)
                Fault(i, "avatar " + std::to_string(avatar) + " is not in the catalogue");
            else if (item->name != *name)
                Fault(i, "bot name '" + *name + "' is not the name of avatar " +
                             std::to_string(avatar));
            // An unknown avatar is counted as a face too, so avatar 99 beside 1 and 3 gives the
            // catalogue fault alone and no second one for sharing.
            faces.insert(avatar);
        }
        if (faces.size() != 3) Fault(i, "two computer players share an avatar");
    }

    // Works for any item type with id, conditionType and amountOfUnlockRequire. The pool follows
    // the condition, so a LevelSecret item naming level 1 is a fault even where an ordinary level
    // 1 exists.
    template <class T>
    void Items(const std::vector<T>& catalogue) {
        for (const T& item : catalogue) {
            const bool level = item.conditionType == UnlockCondition::Level;
            if (!level && item.conditionType != UnlockCondition::LevelSecret) continue;
            const auto& pool = level ? ordinary : secret;
            if (!pool.count(item.amountOfUnlockRequire))
                problems.push_back("item " + std::to_string(item.id) + " waits for " +
                                   (level ? "level " : "secret level ") +
                                   std::to_string(item.amountOfUnlockRequire) +
                                   ", which the campaign does not have");
        }
    }
};

std::vector<std::string> CampaignProblems(const std::vector<LevelProfile>& list,
                                          const ItemCatalogues& catalogues) {
    // The values go by position and must follow the order of the fields: list, catalogues,
    // problems, firstEntry, ordinary, secret.
    CampaignCheck check{list, catalogues, {}, {}, {}, {}};
    check.Groups();
    // Going on would also report faults that only follow from the first: with entry 8 gone the
    // secret level moves up to index 8, and its demand for 9 stars would exceed the 8 before it.
    if (!check.problems.empty()) return check.problems;  // the rest reads the groups
    check.Entries();
    check.Items(catalogues.AvatarItemData);
    check.Items(catalogues.CardItem);
    check.Items(catalogues.BoardItemData);
    return check.problems;
}

std::vector<LevelProfile> ReadCampaign(const Json& j) {
    std::vector<LevelProfile> list;
    FromJsonValue(j.at("campaignList"), list);
    return list;
}

// Read on first use and then shared by the tests, hence const.
const Json& ShippedCampaignJson() {
    static const Json j = ReadJson(kAssets + "/campaign.json");
    return j;
}

const ItemCatalogues& ShippedCatalogues() {
    static const ItemCatalogues c = LoadCatalogues(kAssets + "/catalog");
    return c;
}

TEST(CampaignContent, ShippedCampaignHasTheFormTheGameReads) {
    const Json& j = ShippedCampaignJson();
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j.size(), 1u);
    // contains has to come first, because operator[] on a const object must not be given an absent
    // key.
    ASSERT_TRUE(j.contains("campaignList") && j["campaignList"].is_array());
    // Each entry is exactly a level profile: its keys in the record's order, every value of
    // the record's type and inside its enum's range, or the round trip would change it.
    for (const Json& entry : j["campaignList"])
        EXPECT_EQ(ToJson(FromJson<LevelProfile>(entry)), entry) << entry.dump();

    const auto list = ReadCampaign(j);
    EXPECT_THAT(CampaignProblems(list, ShippedCatalogues()), IsEmpty());
    std::set<int> ordinary, secret;
    std::set<GameMode> modes;
    for (const LevelProfile& e : list) {
        (e.isSecret ? secret : ordinary).insert(e.level);
        modes.insert(e.mode);
    }
    // The level counts are lower bounds, so the campaign can grow without a change here, while the
    // number of modes is exact.
    EXPECT_GE(ordinary.size(), 60u);
    EXPECT_GE(secret.size(), 6u);
    EXPECT_EQ(modes.size(), 12u) << "every campaign mode is played";
    EXPECT_FALSE(list[0].isSecret);
    EXPECT_EQ(list[0].mode, GameMode::ClassicSolo);
}

TEST(CampaignContent, SecretLockDurationsAreConfigured) {
    const Json s = ReadJson(kAssets + "/settings.json");
    for (const char* key : {"secretCampaignLockTime", "secretCampaignWinLockTime"}) {
        ASSERT_TRUE(s.contains(key) && s[key].is_number()) << key;
        EXPECT_GT(s[key].get<double>(), 0) << key;
    }
    EXPECT_TRUE(s.contains("nilBonus"));
}

// A small campaign that passes, for the faults below to break one at a time.
std::vector<LevelProfile> SmallCampaign() {
    // Entry 0 asks for 0 stars, the other Easy entries ask for the level before, and Normal and
    // Hard for their own level: entry 3 asks for level 1, entries 4 and 5 for level 2. Fields not
    // set here keep the record's defaults, which must themselves pass the checks on progress,
    // mode, teammate and prizes.
    std::vector<LevelProfile> list;
    auto entry = [&](int level, int tier, bool isSecret, RequireType type, int amount) {
        LevelProfile e;
        e.level = level;
        e.difficultLevel = static_cast<DifficultLevel>(tier);
        e.isSecret = isSecret;
        e.type = type;
        e.amountOfRequire = amount;
        e.targetPoint = 150;
        // These pairs must match the shipped avatar catalogue, since SmallCatalogues keeps its ids
        // and names.
        e.bot1Avatar = 1, e.bot1ID = "Maya";
        e.bot2Avatar = 2, e.bot2ID = "Otto Brandt";
        e.bot3Avatar = 3, e.bot3ID = "Lena Hart";
        list.push_back(e);
    };
    // levels 1 to 3 (entries 0 to 8), then secret level 9 (entry 9)
    for (int level = 1; level <= 3; ++level)
        for (int tier = 0; tier < 3; ++tier)
            entry(level, tier, false,
                  level == 1 && tier == 0 ? RequireType::Star : RequireType::Stage,
                  tier ? level : level - 1);
    // Exactly the nine stars that entries 0 to 8 can give, so the fault case that asks for 10 is
    // one past the limit.
    entry(9, 0, true, RequireType::Star, 9);
    return list;
}

// A copy of the shipped catalogues whose unlock levels are rewritten to levels the small campaign
// has. Otherwise an item waiting for a higher level would be a fault before any damage is done.
ItemCatalogues SmallCatalogues() {
    ItemCatalogues c = ShippedCatalogues();
    auto keep = [](auto& catalogue, int level, int secret) {
        for (auto& item : catalogue) {
            if (item.conditionType == UnlockCondition::Level) item.amountOfUnlockRequire = level;
            if (item.conditionType == UnlockCondition::LevelSecret)
                item.amountOfUnlockRequire = secret;
        }
    };
    keep(c.AvatarItemData, 2, 9);
    keep(c.CardItem, 1, 9);
    keep(c.BoardItemData, 2, 9);
    return c;
}

TEST(CampaignContent, FormFaultsAreFoundAndNamed) {
    using List = std::vector<LevelProfile>;
    struct Case {
        const char* what;
        std::function<void(List&, ItemCatalogues&)> damage;
        // Part of the expected message, so a case also proves which check spoke.
        const char* problem;
    };
    // Each damage is kept narrow enough to trip one check only. The shared face, for example,
    // changes the name along with the avatar, or the name check would report it as well.
    const Case cases[] = {
        {"a tier missing", [](List& l, auto&) { l.erase(l.begin() + 8); }, "three entries"},
        {"tiers swapped",
         [](List& l, auto&) { std::swap(l[1].difficultLevel, l[2].difficultLevel); },
         "order Easy, Normal, Hard"},
        {"number used twice", [](List& l, auto&) { l[9].level = 2; }, "two places"},
        {"secret not Easy", [](List& l, auto&) { l[9].difficultLevel = DifficultLevel::Hard; },
         "not Easy"},
        {"played", [](List& l, auto&) { l[2].isPlayed = true; }, "progress flags"},
        {"won", [](List& l, auto&) { l[9].lastGameWon = true; }, "progress flags"},
        {"lock set", [](List& l, auto&) { l[9].timeLock = "2025-01-01 10:00:00"; },
         "progress flags"},
        {"event mode", [](List& l, auto&) { l[4].mode = GameMode::flashMode; }, "campaign mode"},
        {"no partner marked", [](List& l, auto&) { l[4].mode = GameMode::ClassicTeam; },
         "teammate"},
        {"no target", [](List& l, auto&) { l[3].targetPoint = 0; }, "target or prize"},
        {"negative prize", [](List& l, auto&) { l[7].crystalReward = -1; }, "target or prize"},
        {"stage to nowhere",
         [](List& l, auto&) { l[9].type = RequireType::Stage, l[9].amountOfRequire = 5; },
         "names no level"},
        {"stage on itself", [](List& l, auto&) { l[3].amountOfRequire = 2; }, "not before it"},
        {"stage ahead", [](List& l, auto&) { l[1].amountOfRequire = 3; }, "not before it"},
        {"skips a level", [](List& l, auto&) { l[6].amountOfRequire = 1; },
         "does not require the level before"},
        {"stars out of reach", [](List& l, auto&) { l[9].amountOfRequire = 10; },
         "Star requirement"},
        {"first level not free", [](List& l, auto&) { l[0].amountOfRequire = 1; },
         "Star requirement"},
        {"unknown avatar", [](List& l, auto&) { l[1].bot2Avatar = 99; }, "not in the catalogue"},
        {"name of another", [](List& l, auto&) { l[5].bot3ID = "Maya"; }, "not the name"},
        {"same face twice", [](List& l, auto&) { l[2].bot3Avatar = 1, l[2].bot3ID = "Maya"; },
         "share an avatar"},
        {"item waits for no level",
         [](List&, ItemCatalogues& c) { c.BoardItemData[2].amountOfUnlockRequire = 4; },
         "level 4, which"},
        {"secret item names an ordinary level",
         [](List&, ItemCatalogues& c) { c.CardItem[4].amountOfUnlockRequire = 1; },
         "secret level 1"},
    };
    // The two item cases change the level number alone, and Items passes over other unlock
    // conditions. If the shipped catalogue were reordered, these asserts stop the test before
    // those cases mislead.
    ASSERT_EQ(ShippedCatalogues().BoardItemData[2].conditionType, UnlockCondition::Level);
    ASSERT_EQ(ShippedCatalogues().CardItem[4].conditionType, UnlockCondition::LevelSecret);
    // The undamaged campaign gives no fault, so the one fault in each case below comes from its
    // damage.
    EXPECT_THAT(CampaignProblems(SmallCampaign(), SmallCatalogues()), IsEmpty());
    for (const Case& c : cases) {
        List list = SmallCampaign();
        ItemCatalogues catalogues = SmallCatalogues();
        c.damage(list, catalogues);
        const auto problems = CampaignProblems(list, catalogues);
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << ::testing::PrintToString(problems);
        EXPECT_THAT(problems[0], HasSubstr(c.problem)) << c.what;
    }
}

// What the recorded curve must show: it stands for the shipped campaign entry by entry, every
// figure is its own count, and it falls inside each tier from level to level and from Easy to
// Normal to Hard inside every level.
std::vector<std::string> CurveProblems(const Json& balance, const std::vector<LevelProfile>& list) {
    std::vector<std::string> problems;
    const Json& rows = balance.at("entries");
    // Returns at once, because the loop below indexes the rows by the positions of the list.
    if (rows.size() != list.size()) return {"the curve has another number of entries"};
    // Win rate by level number and tier name. The map sorts by number, so "the level before" below
    // means the next lower number, whatever the order of the list.
    std::map<int, std::map<std::string, double>> rates;
    const char* tiers[] = {"Easy", "Normal", "Hard"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& r = rows[i];
        const LevelProfile& e = list[i];
        const std::string bots[] = {LevelName(e.bot1), LevelName(e.bot2), LevelName(e.bot3)};
        const std::string at = "entry " + std::to_string(i) + ": ";
        if (r.at("level") != e.level || r.at("tier") != tiers[static_cast<int>(e.difficultLevel)] ||
            r.at("isSecret") != e.isSecret || r.at("mode") != std::string(ModeName(e.mode)) ||
            r.at("targetPoint") != e.targetPoint ||
            r.at("bots") != Json(std::vector<std::string>(bots, bots + 3)))
            problems.push_back(at + "measured another configuration than the campaign's");
        // The rate must equal wins / matches to within 1e-6, which leaves room for a rate rounded
        // to six decimals. It must also lie inside its interval, and the interval may be at most
        // 0.06 wide.
        const double matches = r.at("matches"), wins = r.at("wins"), rate = r.at("winRate");
        const double low = r.at("ci95")[0], high = r.at("ci95")[1];
        if (matches < 2000 || std::abs(rate - wins / matches) > 1e-6 || !(low <= rate) ||
            !(rate <= high) || high - low > 0.06)
            problems.push_back(at + "figures do not hold together");
        // Secret levels are checked for configuration and figures but take no part in the falling
        // curve.
        if (!e.isSecret) rates[e.level][r.at("tier")] = rate;
    }
    // Points at the map's own element. It stays valid because the loop takes each level by
    // reference and rates no longer changes.
    const std::map<int, std::map<std::string, double>>::value_type* before = nullptr;
    for (const auto& level : rates) {
        const auto& t = level.second;
        const std::string at = "level " + std::to_string(level.first) + ": ";
        if (!(t.at("Easy") > t.at("Normal") && t.at("Normal") > t.at("Hard")))
            problems.push_back(at + "tiers do not fall from Easy to Hard");
        if (before)
            for (const char* tier : tiers)
                if (!(t.at(tier) < before->second.at(tier)))
                    problems.push_back(at + tier + " is not below the level before");
        before = &level;
    }
    // The verdict must be true exactly when nothing was found so far. A record that claims a
    // falling curve despite a fault therefore gets one more line, after the fault itself.
    if (balance.at("curveFalls") != problems.empty())
        problems.push_back("the recorded verdict disagrees with the figures");
    return problems;
}

TEST(CampaignBalance, RecordedCurveFallsForTheShippedCampaign) {
    const Json balance = ReadJson(kBalance);
    ASSERT_TRUE(balance.is_object()) << kBalance;
    EXPECT_EQ(balance.at("human"), "Lv3");
    EXPECT_THAT(CurveProblems(balance, ReadCampaign(ShippedCampaignJson())), IsEmpty());
}

TEST(CampaignBalance, CurveFaultsAreFound) {
    const auto list = ReadCampaign(ShippedCampaignJson());
    const Json shipped = ReadJson(kBalance);
    ASSERT_TRUE(shipped.is_object() && shipped.contains("entries")) << kBalance;
    // The cases below change rows 0 to 5.
    ASSERT_GT(shipped["entries"].size(), 6u);
    // entries 0..2 are level 1's tiers, 3..5 level 2's
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        const char* problem;
    };
    // Moves a row to a new rate while its figures still agree, so only the curve checks can
    // object. Wins are whole, so the rate is taken again from them: 0.5123 over 2000 matches gives
    // 1025 wins and then 0.5125. The interval is 0.02 wide, within the 0.06 allowed.
    auto setRate = [](Json& row, double rate) {
        row["winRate"] = rate;
        row["wins"] = std::round(rate * row["matches"].get<double>());
        row["winRate"] = row["wins"].get<double>() / row["matches"].get<double>();
        row["ci95"] =
            Json::array({row["winRate"].get<double>() - 0.01, row["winRate"].get<double>() + 0.01});
    };
    // The step of 0.01 is far more than rounding to whole wins can take back, at most 0.00025 over
    // 2000 matches. Raising level 2's Easy keeps its own tiers falling, so the first fault is the
    // comparison with level 1.
    const Case cases[] = {
        {"hard above normal",
         [&](Json& b) {
             setRate(b["entries"][2], b["entries"][1]["winRate"].get<double>() + 0.01);
         },
         "tiers do not fall"},
        {"level rises",
         [&](Json& b) {
             setRate(b["entries"][3], b["entries"][0]["winRate"].get<double>() + 0.01);
         },
         "Easy is not below"},
        {"stale configuration", [](Json& b) { b["entries"][4]["targetPoint"] = 999; },
         "another configuration"},
        {"rate not its count", [](Json& b) { b["entries"][0]["wins"] = 1; }, "hold together"},
        {"too few matches", [](Json& b) { b["entries"][5]["matches"] = 100; }, "hold together"},
        {"verdict wrong", [](Json& b) { b["curveFalls"] = false; }, "verdict"},
    };
    for (const Case& c : cases) {
        Json balance = shipped;
        c.damage(balance);
        const auto problems = CurveProblems(balance, list);
        // Unlike the form test this does not ask for exactly one problem: a damaged curve also
        // contradicts its recorded verdict. The verdict line is added last, so the first problem
        // is still the one caused by the damage.
        ASSERT_FALSE(problems.empty()) << c.what;
        EXPECT_THAT(problems[0], HasSubstr(c.problem)) << c.what;
    }
}

}  // namespace
}  // namespace spades
