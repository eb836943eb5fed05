#pragma once
// Links inside the game's texts, written <link=ADDRESS>label</link>, and opening them in the
// desktop's browser. Text panels ask ParseLinks where the labels are, so a press on one can be
// told from a press on plain text; the press handler calls OpenAddress.
//
// OpenAddress starts the opener without a shell and returns without waiting (platform/
// Program.h).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spades {

struct TextLink {
    std::string label;
    std::string address;
    // The label's bytes [begin, end) in the text with its link tags removed; other tags
    // (colours) are left in place for the rich-text parser.
    std::size_t begin = 0, end = 0;
    bool operator==(const TextLink&) const = default;
};

// Links in order. Links do not nest; an opening tag without its '>' or without a closing tag
// is literal text. The address may be written in double quotes.
std::vector<TextLink> ParseLinks(std::string_view text);

inline constexpr std::size_t kMaxAddressLength = 2048;

// http:// or https:// (either case) with a host name, IPv4 or bracketed IPv6 address and an
// optional port; printable ASCII only (no spaces or control bytes); no user name before the
// host; at most kMaxAddressLength bytes.
bool IsSafeWebAddress(std::string_view address);

// false, with one log line, for an unsafe address or when the opener cannot be started.
bool OpenAddress(std::string_view address, const char* opener = "xdg-open");

}  // namespace spades
