#pragma once
// A direct text path for the record mapping of JsonRecord.h, for records that are written and
// read often and whole (the save file). It skips the JSON value tree, which costs more than
// everything else in a save, and keeps the same mapping exactly:
//
//   AppendJson(out, x)          appends the bytes of ToJson(x).dump() (invalid UTF-8 replaced);
//   ReadJsonRecord<T>(text)     gives FromJson<T>(ParseJson(text)) when the text is a JSON
//                               object, nullopt when it is malformed or anything else.
//
// Reading is as strict as nlohmann's parser: RFC 8259, UTF-8 checked, a leading BOM allowed, a
// NUL byte between tokens taken as the end, numbers past the largest double refused. Repeated
// keys keep the last value. Values of the wrong form are counted, not logged one by one, so the
// caller says in one line what a damaged record lost. Records whose fields are records, lists,
// strings, bools, enums and integers are covered.
#include <array>
#include <bitset>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/JsonRecord.h"

namespace spades {

struct JsonReadNotes {
    std::bitset<64> good;  // per field of the outer record, in order: its last value was read
    int wrongForm = 0;     // values that kept their defaults or list elements dropped
    const char* wrongField = nullptr;  // the first field that kept its default, if any
};

// Replaces each ill-formed UTF-8 sequence of `text` (each maximal part of one, as Unicode
// recommends) by U+FFFD, so a stray byte costs one character instead of the whole text. The
// number of replacements.
std::size_t ReplaceInvalidUtf8(std::string& text);

namespace text_detail {

void AppendString(std::string& out, const std::string& value);

// A cursor over JSON text. Every Read/Skip leaves it after the value it consumed; `malformed`
// means the text is not JSON at all and reading stops.
class Cursor {
  public:
    explicit Cursor(std::string_view text);

    char Peek();  // next non-white-space byte, '\0' at the end
    bool Eat(char c);
    bool AtEnd();

    bool ReadString(std::string& out);
    // A string that is only looked at: a view of the text itself when it holds no escapes.
    bool ReadKey(std::string_view& key, std::string& scratch);
    // An integer token in [lo, hi]. false: a number of another kind or range (consumed).
    bool ReadInteger(std::int64_t lo, std::int64_t hi, std::int64_t& out);
    bool ReadLiteral(std::string_view word);
    // Any value, checked for form and skipped.
    void SkipValue();

    bool malformed = false;
    JsonReadNotes notes;

  private:
    bool ScanNumber(bool& integer);
    bool ReadEscape(std::string& out);
    bool ReadHex4(std::uint32_t& out);

    const char* p_;
    const char* end_;
};

enum class Outcome { Ok, WrongForm };

template <class T>
Outcome ReadValue(Cursor& c, T& out);

// One reader per field, so a key is matched once and its value read in its member's type.
// A value of the wrong form leaves the member at the record's default, as FromJson does.
template <Record T, std::size_t I>
bool ReadField(Cursor& c, T& out) {
    static const T defaults{};
    constexpr auto f = std::get<I>(T::Fields());
    auto& member = out.*(f.member);
    std::remove_reference_t<decltype(member)> value{};
    const bool ok = ReadValue(c, value) == Outcome::Ok;
    if (ok) {
        member = std::move(value);
    } else if (!c.malformed) {
        member = defaults.*(f.member);
        ++c.notes.wrongForm;
        if (!c.notes.wrongField) c.notes.wrongField = f.name;
    }
    return ok;
}

template <Record T>
struct FieldTable {
    static constexpr std::size_t size = std::tuple_size_v<decltype(T::Fields())>;
    std::array<std::string_view, size> names;
    std::array<bool (*)(Cursor&, T&), size> readers;
};

template <Record T, std::size_t... I>
constexpr FieldTable<T> MakeFieldTable(std::index_sequence<I...>) {
    return {{std::string_view(std::get<I>(T::Fields()).name)...}, {&ReadField<T, I>...}};
}

template <Record T>
Outcome ReadFields(Cursor& c, T& out, bool outer) {
    static constexpr FieldTable<T> table =
        MakeFieldTable<T>(std::make_index_sequence<FieldTable<T>::size>{});
    static_assert(FieldTable<T>::size <= 64);
    if (c.Peek() != '{') {
        c.SkipValue();
        return Outcome::WrongForm;
    }
    c.Eat('{');
    if (c.Eat('}')) return Outcome::Ok;
    std::string scratch;
    std::string_view key;
    std::size_t next = 0;  // files we wrote hold the fields in order: try that one first
    do {
        if (c.Peek() != '"' || !c.ReadKey(key, scratch) || !c.Eat(':')) {
            c.malformed = true;
            return Outcome::Ok;
        }
        std::size_t i = next < table.size && table.names[next] == key ? next : 0;
        while (i < table.size && table.names[i] != key)
            ++i;
        if (i == table.size) {
            c.SkipValue();
        } else {
            const bool ok = table.readers[i](c, out);
            if (outer) c.notes.good.set(i, ok);
            next = i + 1;
        }
        if (c.malformed) return Outcome::Ok;
    } while (c.Eat(','));
    if (!c.Eat('}')) c.malformed = true;
    return Outcome::Ok;
}

template <class T>
Outcome ReadValue(Cursor& c, T& out) {
    if constexpr (Record<T>) {
        return ReadFields(c, out, false);
    } else if constexpr (detail::IsVector<T>::value) {
        if (c.Peek() != '[') {
            c.SkipValue();
            return Outcome::WrongForm;
        }
        c.Eat('[');
        if (c.Eat(']')) return Outcome::Ok;
        do {
            typename T::value_type item{};
            const Outcome outcome = ReadValue(c, item);
            if (c.malformed) return Outcome::Ok;
            if (outcome == Outcome::Ok)
                out.push_back(std::move(item));
            else
                ++c.notes.wrongForm;
        } while (c.Eat(','));
        if (!c.Eat(']')) c.malformed = true;
        return Outcome::Ok;
    } else if constexpr (std::is_same_v<T, bool>) {
        const char next = c.Peek();
        if (next == 't' && c.ReadLiteral("true")) return out = true, Outcome::Ok;
        if (next == 'f' && c.ReadLiteral("false")) return out = false, Outcome::Ok;
        c.SkipValue();
        return Outcome::WrongForm;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (c.Peek() == '"') {
            if (!c.ReadString(out)) c.malformed = true;
            return Outcome::Ok;
        }
        c.SkipValue();
        return Outcome::WrongForm;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        std::int64_t lo = std::numeric_limits<U>::min(), hi = std::numeric_limits<U>::max();
        if constexpr (std::is_enum_v<T> && EnumBounds<T>::known) {
            lo = static_cast<std::int64_t>(EnumBounds<T>::min);
            hi = static_cast<std::int64_t>(EnumBounds<T>::max);
        }
        const char next = c.Peek();
        std::int64_t v = 0;
        if ((next == '-' || (next >= '0' && next <= '9')) && c.ReadInteger(lo, hi, v)) {
            out = static_cast<T>(v);
            return Outcome::Ok;
        }
        if (!(next == '-' || (next >= '0' && next <= '9'))) c.SkipValue();
        return Outcome::WrongForm;
    } else {
        static_assert(sizeof(T) == 0, "no direct text form for this type");
    }
}

}  // namespace text_detail

template <class T>
void AppendJson(std::string& out, const T& value) {
    if constexpr (Record<T>) {
        // Each field's `"name":`, with the comma before all but the first, made once.
        static const auto keys = std::apply(
            [](const auto&... f) {
                std::size_t i = 0;
                return std::array<std::string, sizeof...(f)>{
                    (std::string(i++ ? ",\"" : "\"") + f.name + "\":")...};
            },
            T::Fields());
        out += '{';
        std::size_t i = 0;
        std::apply(
            [&](const auto&... f) {
                ((out += keys[i++], AppendJson(out, value.*(f.member))), ...);
            },
            T::Fields());
        out += '}';
    } else if constexpr (detail::IsVector<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ',';
            AppendJson(out, value[i]);
        }
        out += ']';
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        text_detail::AppendString(out, value);
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        char digits[24];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(value)).ptr;
        out.append(digits, end);
    } else {
        static_assert(sizeof(T) == 0, "no direct text form for this type");
    }
}

template <Record T>
std::optional<T> ReadJsonRecord(std::string_view text, JsonReadNotes* notes = nullptr) {
    text_detail::Cursor c(text);
    if (c.Peek() != '{') return std::nullopt;
    T value{};
    text_detail::ReadFields(c, value, true);
    if (c.malformed || !c.AtEnd()) return std::nullopt;
    if (notes) *notes = c.notes;
    return value;
}

}  // namespace spades
