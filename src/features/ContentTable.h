#pragma once
// Reading one of our content tables from assets/ (the daily course's draws, the gift wheel's
// prizes): a JSON object of named values and lists of plain records, read strictly. A record
// with a key it does not know, or a value of the wrong form, is a fault of the table, and so
// is a weight list that does not add up to 100. The first fault found is kept, and Finish
// logs it as one line naming the file and the list, so a bad table closes its feature instead
// of drawing from half a table.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace spades {

class ContentTable {
  public:
    // Reads and parses the file; an unreadable or malformed one is the first fault.
    explicit ContentTable(const std::filesystem::path& file);

    bool Ok() const { return !fault_; }
    // Notes a fault of `list` (only the first one counts).
    void Fail(std::string_view list, std::string_view why);

    // A list of at least one record; every element an object whose keys are fields of T with
    // values of their form.
    template <Record T>
    std::vector<T> List(const char* name);
    // A number in [lo, hi].
    double Number(const char* name, double lo, double hi);
    std::string Text(const char* name);

    // Weights (each 0 or more) that add up to 100; `what` names the part of the list checked.
    template <class T, class WeightOf>
    void CheckWeights(const char* list, std::string_view what, const std::vector<const T*>& items,
                      WeightOf weightOf);

    // True when the table holds no fault; otherwise the fault's one log line, which ends
    // saying that `feature` stays closed.
    bool Finish(std::string_view feature) const;

  private:
    const Json* Member(const char* name);
    void CheckSum(const char* list, std::string_view what, const std::vector<double>& weights);

    std::string file_;
    Json root_;
    std::optional<std::string> fault_;
};

template <Record T>
std::vector<T> ContentTable::List(const char* name) {
    std::vector<T> out;
    const Json* list = Member(name);
    if (!list) return out;
    if (!list->is_array() || list->empty()) {
        Fail(name, "must be a list of at least one entry");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        const std::string entry = "entry " + std::to_string(i + 1);
        if (!element.is_object()) {
            Fail(name, entry + " is not an object");
            return {};
        }
        T record{};
        for (const auto& [key, value] : element.items()) {
            bool known = false, good = false;
            std::apply(
                [&](const auto&... f) {
                    (
                        [&] {
                            if (key != f.name) return;
                            known = true;
                            good = FromJsonValue(value, record.*(f.member));
                        }(),
                        ...);
                },
                T::Fields());
            if (!known || !good) {
                Fail(name, entry + (known ? " has a '" + key + "' of the wrong form"
                                          : " has an unknown key '" + key + "'"));
                return {};
            }
        }
        out.push_back(std::move(record));
    }
    return out;
}

template <class T, class WeightOf>
void ContentTable::CheckWeights(const char* list, std::string_view what,
                                const std::vector<const T*>& items, WeightOf weightOf) {
    std::vector<double> weights;
    for (const T* item : items)
        weights.push_back(static_cast<double>(weightOf(*item)));
    CheckSum(list, what, weights);
}

// The entries of a list, as pointers, that `keep` holds for.
template <class T, class Keep>
std::vector<const T*> EntriesWhere(const std::vector<T>& list, Keep keep) {
    std::vector<const T*> out;
    for (const T& item : list)
        if (keep(item)) out.push_back(&item);
    return out;
}

}  // namespace spades
