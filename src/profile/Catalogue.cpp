/*
 * Loads the three item catalogues from JSON and checks them against the rules the game relies on.
 * LoadCatalogues reads each file through LoadList, then logs what CatalogueProblems returns. That
 * function runs the Check template once per catalogue, passing the same id map and problem list
 * through all three calls, so a clash between files is found as well as one within a file.
 */
#include "profile/Catalogue.h"

#include <cctype>
#include <map>

#include <spdlog/spdlog.h>

#include "platform/Storage.h"

namespace spades {

namespace {

// A file that cannot be read becomes a null Json and takes the same path as one that holds
// something other than an array, so both end in the log line below.
template <class T>
std::vector<T> LoadList(const std::filesystem::path& file) {
    const ReadResult read = ReadTextFile(file);
    const Json j = read.status == ReadStatus::Ok ? ParseJson(read.text) : Json();
    std::vector<T> list;
    if (!FromJsonValue(j, list))
        spdlog::error("catalogue '{}' is not a JSON array of items; it is left empty",
                      file.string());
    return list;
}

// Pictures each kind needs, by field name.
std::vector<std::pair<const char*, const std::string*>> Pictures(const AvatarItem& a) {
    // The pointers refer to strings inside the item, so the result must not outlive it. Check
    // picks the overload by its element type; a new kind of item needs one of its own, declared
    // before Check.
    return {{"Avatar", &a.Avatar}};
}
std::vector<std::pair<const char*, const std::string*>> Pictures(const CardItem& c) {
    return {{"CardFace", &c.CardFace}, {"CardBack", &c.CardBack}, {"CardIcon", &c.CardIcon}};
}
std::vector<std::pair<const char*, const std::string*>> Pictures(const BoardItem& b) {
    return {{"Board", &b.Board}, {"BoardIcon", &b.BoardIcon}};
}

template <class T>
void Check(const char* catalogue, const std::vector<T>& list, ItemType kind,
           std::map<std::int32_t, std::string>& seen, std::vector<std::string>& problems) {
    // Builds lines such as "cards entry 2 (id 7): negative price"; the entry number counts from 0.
    const auto problem = [&](std::size_t i, const std::string& what) {
        problems.push_back(std::string(catalogue) + " entry " + std::to_string(i) + " (id " +
                           std::to_string(list[i].id) + "): " + what);
    };
    if (list.empty()) problems.push_back(std::string(catalogue) + " is empty; it needs a starter");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const T& item = list[i];
        // emplace keeps the first owner of an id. If avatars and cards both use 7, the cards entry
        // is the one reported, as already used in avatars, because avatars are checked first.
        const auto [at, fresh] = seen.emplace(item.id, catalogue);
        if (!fresh) problem(i, "id already used in " + at->second);
        if (item.type != kind) problem(i, "of another kind than its catalogue");
        // The empty test has to come first, since front() on an empty string is undefined; the
        // cast does the same service for isspace with negative char values.
        if (item.name.empty() || std::isspace(static_cast<unsigned char>(item.name.front())))
            problem(i, "name has no first word");
        for (const auto& [field, picture] : Pictures(item))
            if (picture->empty()) problem(i, std::string("no ") + field + " picture");
        if (item.conditionType == UnlockCondition::Event && item.eventName.empty())
            problem(i, "event item without an event name");
        // Level numbers count from 1, so 0, like a negative amount, means that no level was given.
        if ((item.conditionType == UnlockCondition::Level ||
             item.conditionType == UnlockCondition::LevelSecret) &&
            item.amountOfUnlockRequire <= 0)
            problem(i, "level item without a level number");
        if (item.price < 0) problem(i, "negative price");
    }
    // An empty list was reported above and has no front() to look at. A starter costs 0 and asks
    // for 0 stars, so every player has it from the beginning.
    if (!list.empty()) {
        const T& starter = list.front();
        if (starter.price != 0 || starter.conditionType != UnlockCondition::Star ||
            starter.amountOfUnlockRequire != 0)
            problem(0, "the first entry is the starter and must be free and unlocked");
    }
}

}  // namespace

ItemCatalogues LoadCatalogues(const std::filesystem::path& dir) {
    ItemCatalogues catalogues{LoadList<AvatarItem>(dir / "avatars.json"),
                              LoadList<CardItem>(dir / "cards.json"),
                              LoadList<BoardItem>(dir / "boards.json")};
    // Problems are logged but nothing is dropped or repaired: the caller receives the entries as
    // they were read, faulty ones included.
    for (const std::string& line : CatalogueProblems(catalogues))
        spdlog::error("catalogue: {}", line);
    return catalogues;
}

std::vector<std::string> CatalogueProblems(const ItemCatalogues& catalogues) {
    std::vector<std::string> problems;
    // Lives for one run over all three catalogues; a map for each call would miss ids shared
    // between files.
    std::map<std::int32_t, std::string> seen;
    Check("avatars", catalogues.AvatarItemData, ItemType::Avatar, seen, problems);
    Check("cards", catalogues.CardItem, ItemType::Card, seen, problems);
    Check("boards", catalogues.BoardItemData, ItemType::Board, seen, problems);
    return problems;
}

}  // namespace spades
