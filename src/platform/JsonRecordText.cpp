/*
 * Does the byte-level work of the direct JSON text path: quoting strings for the writer and
 * walking the text for the reader. A Cursor moves one pointer forward over text it does not own;
 * Peek steps over white space, and the Read and Skip methods consume a token or a whole value from
 * there. Text that is not JSON ends up setting `malformed`, which nothing here clears again, while
 * an integer of the wrong kind or range is consumed and reported by false alone. The UTF-8 helpers
 * serve both string reading and ReplaceInvalidUtf8, which repairs a whole text in place.
 */
#include "platform/JsonRecordText.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace spades::text_detail {

void AppendString(std::string& out, const std::string& value) {
    bool plain = true;
    for (const char ch : value) {
        const auto u = static_cast<unsigned char>(ch);
        // Only printable ASCII without quote or backslash can be copied as it stands. A single
        // other byte sends the whole string through dump, which adds its own quotes, hence the
        // early return below.
        if (u < 0x20 || u >= 0x7F || u == '"' || u == '\\') {
            plain = false;
            break;
        }
    }
    if (!plain) {
        // Escapes and UTF-8 repair exactly as the tree writer does them.
        out += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += value;
    out += '"';
}

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The caller passes no surrogates. U+00E9 gives C3 A9: 0xE9 >> 6 is 3 and goes into the lead byte,
// the low six bits 0x29 into the continuation byte.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at p (lead byte 0x80 or above), 0 if there is none.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end) {
    // Tests the bounds before it reads p[k], so a sequence cut off by the end of the text counts
    // as ill-formed.
    const auto in = [&](std::size_t k, unsigned char lo, unsigned char hi) {
        return p + k < end && p[k] >= lo && p[k] <= hi;
    };
    const unsigned char b = p[0];
    // C0 and C1 are left out because they could only start overlong forms of ASCII. The narrower
    // second-byte ranges below do the same for E0 and F0, keep surrogates out after ED and stop at
    // U+10FFFF after F4.
    if (b >= 0xC2 && b <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (b == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

// Length of the longest start of a UTF-8 sequence at p that is not a whole one (its "maximal
// subpart"), at least 1; for bytes where Utf8Length found no sequence.
std::size_t IllFormedLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = p[0];
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the byte after the lead
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF)
        length = 3;
    else if (b >= 0xF0 && b <= 0xF4)
        length = 4;
    else
        return 1;
    // These limits must match those in Utf8Length, or the two would disagree on where a bad
    // sequence ends.
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
    // For E2 82 41 the loop accepts 82, stops at 41 and returns 2, so both bytes become one
    // replacement and the 'A' survives. For ED A0 80 it stops at once and returns 1.
    std::size_t k = 1;
    for (; k < length && p + k < end; ++k) {
        if (p[k] < lo || p[k] > hi) break;
        lo = 0x80;
        hi = 0xBF;
    }
    return k;
}

// Whether a number token rounds past the largest double. nlohmann's parser refuses those
// ("number overflow"); values too small for a double are fine, they round to zero.
bool OverflowsDouble(const char* start, const char* end) {
    double value = 0;
    // from_chars reports the same error for too large and too small, so the position of the first
    // significant digit has to tell them apart.
    if (std::from_chars(start, end, value).ec != std::errc::result_out_of_range) return false;
    // Out of range either way: overflow when the first significant digit stands left of the
    // decimal point once the exponent is applied.
    long exponent = 0;
    const char* e = start;
    while (e < end && *e != 'e' && *e != 'E')
        ++e;
    if (e < end) {
        const bool negative = e + 1 < end && e[1] == '-';
        for (const char* d = e + 1; d < end; ++d)
            if (Digit(*d)) exponent = std::min(exponent * 10 + (*d - '0'), 1'000'000'000L);
        if (negative) exponent = -exponent;
    }
    const char* digits = start + (*start == '-' ? 1 : 0);
    // Without a decimal point this is e, the end of the mantissa, so the whole mantissa counts as
    // standing left of the point.
    const char* point = std::find(digits, e, '.');
    const char* first = std::find_if(digits, e, [](char c) { return c >= '1' && c <= '9'; });
    // Decimal places of the first significant digit: 3 for 123.4, 0 for 0.5, -1 for 0.05.
    const long place = first < point ? point - first : -(first - point - 1);
    // 1e400 has place 1 and gives 401, an overflow; 0.001e-400 has place -2 and gives -402, which
    // rounds to zero.
    return place + exponent > 0;
}

}  // namespace

// Keeps pointers into the text, so the text must outlive the cursor and any key view taken from
// it.
Cursor::Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") p_ += 3;
}

// Moves past the white space but not past the byte it returns, so repeated calls are harmless. A
// real NUL byte and the end of the text look the same to the caller.
char Cursor::Peek() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
        ++p_;
    return p_ < end_ ? *p_ : '\0';
}

bool Cursor::Eat(char c) {
    if (Peek() == c) {
        ++p_;
        return true;
    }
    return false;
}

bool Cursor::AtEnd() {
    // A NUL byte between tokens ends the text, as it does for nlohmann's parser.
    return Peek() == '\0';
}

bool Cursor::ReadHex4(std::uint32_t& out) {
    // Checked once for all four digits, so the loop can advance without looking at the end.
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const int v = HexValue(*p_++);
        if (v < 0) return false;
        out = out << 4 | static_cast<std::uint32_t>(v);
    }
    return true;
}

// Expects p_ on the backslash and appends the decoded character. False leaves the cursor somewhere
// inside the escape; ReadString then marks the text malformed.
bool Cursor::ReadEscape(std::string& out) {
    ++p_;  // the backslash
    if (p_ == end_) return false;
    switch (*p_++) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
    }
    std::uint32_t cp = 0;
    if (!ReadHex4(cp)) return false;
    // A low half may not come first; a high half must be followed directly by an escaped low half.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        std::uint32_t low = 0;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
        p_ += 2;
        if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, cp);
    return true;
}

// Expects p_ on the opening quote; callers Peek first. Runs of plain ASCII are appended in one
// piece, and the loop stops only for a quote, an escape, a control byte or a UTF-8 sequence.
bool Cursor::ReadString(std::string& out) {
    out.clear();
    ++p_;  // the opening quote
    while (true) {
        const char* run = p_;
        while (p_ < end_) {
            const auto u = static_cast<unsigned char>(*p_);
            if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\') break;
            ++p_;
        }
        out.append(run, p_);
        if (p_ == end_) break;
        const auto u = static_cast<unsigned char>(*p_);
        if (u == '"') {
            ++p_;
            return true;
        }
        if (u == '\\') {
            if (!ReadEscape(out)) break;
            continue;
        }
        if (u < 0x20) break;
        const std::size_t n = Utf8Length(reinterpret_cast<const unsigned char*>(p_),
                                         reinterpret_cast<const unsigned char*>(end_));
        if (n == 0) break;
        out.append(p_, n);
        p_ += n;
    }
    // Reached by an unclosed string, a bad escape, a raw control byte or ill-formed UTF-8. `out`
    // may then hold part of the string.
    malformed = true;
    return false;
}

// The view points into the text or into `scratch`, so it holds only until `scratch` is changed. p_
// stays on the quote while the quick scan runs, which lets ReadString start over from there.
bool Cursor::ReadKey(std::string_view& key, std::string& scratch) {
    const char* start = p_ + 1;
    const char* q = start;
    while (q < end_ && *q != '"' && *q != '\\' && static_cast<unsigned char>(*q) >= 0x20 &&
           static_cast<unsigned char>(*q) < 0x80)
        ++q;
    if (q < end_ && *q == '"') {
        key = std::string_view(start, static_cast<std::size_t>(q - start));
        p_ = q + 1;
        return true;
    }
    if (!ReadString(scratch)) return false;
    key = scratch;
    return true;
}

// Consumes one number token and sets `integer` when it has neither fraction nor exponent. False
// means bad form or overflow; setting `malformed` is left to the callers.
bool Cursor::ScanNumber(bool& integer) {
    const char* start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ == end_) return false;
    // A leading zero stands alone: for 01 the token ends after the 0, and the caller then fails on
    // the 1 where it expects a comma or a closing bracket.
    if (*p_ == '0') {
        ++p_;
    } else if (Digit(*p_)) {
        while (p_ < end_ && Digit(*p_))
            ++p_;
    } else {
        return false;
    }
    integer = true;
    if (p_ < end_ && *p_ == '.') {
        integer = false;
        ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        while (p_ < end_ && Digit(*p_))
            ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        integer = false;
        ++p_;
        if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        while (p_ < end_ && Digit(*p_))
            ++p_;
    }
    // Integers of up to 19 digits fit a 64-bit integer; the rest are read as doubles.
    return (integer && p_ - start <= 19) || !OverflowsDouble(start, p_);
}

bool Cursor::ReadInteger(std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    Peek();
    const char* start = p_;
    bool integer = false;
    if (!ScanNumber(integer)) {
        malformed = true;
        return false;
    }
    if (!integer) return false;
    const bool negative = *start == '-';
    std::uint64_t magnitude = 0;
    for (const char* d = start + (negative ? 1 : 0); d < p_; ++d) {
        const auto digit = static_cast<std::uint64_t>(*d - '0');
        // Tests before multiplying, so the magnitude cannot wrap around. The token has already
        // been consumed, so reading can go on after false.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;  // that of INT64_MIN
    if (negative ? magnitude > kMinMagnitude : magnitude >= kMinMagnitude) return false;
    // Negating in unsigned arithmetic avoids signed overflow: for a magnitude of 2^63 the result
    // is INT64_MIN, which has no positive counterpart.
    const auto v = static_cast<std::int64_t>(negative ? ~magnitude + 1 : magnitude);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Does not look at what follows the word; in truex the x fails at the caller's next comma or
// bracket.
bool Cursor::ReadLiteral(std::string_view word) {
    Peek();
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word) {
        malformed = true;
        return false;
    }
    p_ += word.size();
    return true;
}

// Keeps its own stack instead of recursing, so deep nesting uses heap memory rather than call
// stack. In [1,{"a":2}] the 2 is followed by two closings, which empty the stack and end the skip.
void Cursor::SkipValue() {
    std::vector<char> open;  // '{' or '[' of every container we are inside
    std::string scratch;
    const auto key = [&] { return Peek() == '"' && ReadString(scratch) && Eat(':'); };
    while (!malformed) {
        const char c = Peek();
        if (c == '{' || c == '[') {
            ++p_;
            // An empty container is closed at once and treated like any finished value, so it
            // never reaches the stack.
            if (!Eat(c == '{' ? '}' : ']')) {
                open.push_back(c);
                if (c == '{' && !key()) break;
                continue;  // on to the first element
            }
        } else if (c == '"') {
            ReadString(scratch);
        } else if (c == '-' || Digit(c)) {
            bool integer = false;
            if (!ScanNumber(integer)) break;
        } else if (c == 't' || c == 'f' || c == 'n') {
            ReadLiteral(c == 't' ? "true" : c == 'f' ? "false" : "null");
        } else {
            break;
        }
        // After a value: a comma and the next element, or the ends of containers.
        bool more = false;
        while (!malformed && !more && !open.empty()) {
            const bool object = open.back() == '{';
            // In an object the comma must be followed by a key and colon, so {"a":1,} is refused
            // here; in [1,] the missing value is caught by the outer loop.
            if (Eat(','))
                more = !object || key() || (malformed = true, false);
            else if (Eat(object ? '}' : ']'))
                open.pop_back();
            else
                malformed = true;
        }
        // Either the outermost value is complete or `malformed` is already set. The breaks above
        // leave the loop instead and set it below.
        if (!more) return;
    }
    malformed = true;
}

}  // namespace spades::text_detail

namespace spades {

std::size_t ReplaceInvalidUtf8(std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // Bytes of the whole sequence at q, 0 when there is none.
    const auto whole = [end](const unsigned char* q) -> std::size_t {
        return *q < 0x80 ? 1 : text_detail::Utf8Length(q, end);
    };
    const auto* bad = p;
    while (bad < end && whole(bad) > 0)
        bad += whole(bad);
    if (bad == end) return 0;  // the usual case: nothing copied
    // Starts with the good prefix. The pointers still refer to `text`, so it must not be changed
    // before the loop has finished.
    std::string repaired(text.data(), static_cast<std::size_t>(bad - p));
    std::size_t replaced = 0;
    for (const auto* q = bad; q < end;) {
        if (const std::size_t n = whole(q)) {
            repaired.append(reinterpret_cast<const char*>(q), n);
            q += n;
        } else {
            repaired += "\xEF\xBF\xBD";
            // At least 1, so the loop always advances. The bytes 61 FF 62 become 'a', U+FFFD, 'b'
            // with a count of 1.
            q += text_detail::IllFormedLength(q, end);
            ++replaced;
        }
    }
    text = std::move(repaired);
    return replaced;
}

}  // namespace spades
