#pragma once
// One JSON mapping for every plain record. A record lists its fields once, in their fixed
// order, with `static constexpr auto Fields()`; ToJson writes them in that order and FromJson
// reads back only the keys that are present and of the right type. A key of the wrong type is
// skipped with one log line and the field keeps its default, so one damaged value never costs
// the whole record.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "vocab/EnumBounds.h"

namespace spades {

using Json = nlohmann::ordered_json;

template <class R, class M>
struct FieldRef {
    const char* name;
    M R::*member;
};

template <class R, class M>
constexpr FieldRef<R, M> Field(const char* name, M R::*member) {
    return {name, member};
}

template <class T>
concept Record = requires {
    T::Fields();
};

template <class T>
Json ToJson(const T& value);

template <class T>
bool FromJsonValue(const Json& j, T& out);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

inline bool ReadInt(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
            return false;
        if (v < lo || v > hi) return false;
        out = v;
        return true;
    }
    return false;
}

}  // namespace detail

template <class T>
Json ToJson(const T& value) {
    if constexpr (Record<T>) {
        Json j = Json::object();
        std::apply([&](const auto&... f) { ((j[f.name] = ToJson(value.*(f.member))), ...); },
                   T::Fields());
        return j;
    } else if constexpr (detail::IsVector<T>::value) {
        Json j = Json::array();
        for (const auto& element : value)
            j.push_back(ToJson(element));
        return j;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else {
        return Json(value);
    }
}

template <class T>
bool FromJsonValue(const Json& j, T& out) {
    if constexpr (Record<T>) {
        if (!j.is_object()) return false;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        const auto it = j.find(f.name);
                        if (it == j.end()) return;
                        if (!FromJsonValue(*it, out.*(f.member)))
                            spdlog::warn(
                                "record field '{}' has a value of the wrong form; kept "
                                "its default",
                                f.name);
                    }(),
                    ...);
            },
            T::Fields());
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.is_array()) return false;
        T result;
        result.reserve(j.size());
        for (const auto& element : j) {
            typename T::value_type item{};
            if (FromJsonValue(element, item))
                result.push_back(std::move(item));
            else
                spdlog::warn("list element of the wrong form skipped");
        }
        out = std::move(result);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        std::int64_t lo = std::numeric_limits<U>::min(), hi = std::numeric_limits<U>::max();
        if constexpr (EnumBounds<T>::known) {
            lo = static_cast<std::int64_t>(EnumBounds<T>::min);
            hi = static_cast<std::int64_t>(EnumBounds<T>::max);
        }
        std::int64_t v = 0;
        if (!detail::ReadInt(j, lo, hi, v)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t v = 0;
        if (!detail::ReadInt(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
            return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return false;
        out = j.get<T>();
        return true;
    } else {
        static_assert(sizeof(T) == 0, "no JSON mapping for this type");
    }
}

// Reads a record from JSON; anything that is not an object gives the default record.
template <Record T>
T FromJson(const Json& j) {
    T value{};
    if (!FromJsonValue(j, value))
        spdlog::warn("expected a JSON object for a record; using defaults");
    return value;
}

// Parses text without exceptions; nullopt-like empty Json (discarded) when malformed.
inline Json ParseJson(std::string_view text) {
    return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace spades
