/*
 * Finds link tags in a text and hands their addresses to an opener program. ParseLinks only
 * locates labels and copies addresses out; it does not judge them, so OpenAddress puts each one
 * through IsSafeWebAddress before starting anything. That check peels the address from the left
 * (scheme, then authority, then port and host) and leaves the character rules to the small
 * helpers.
 */
#include "platform/services/OpenHyperLink.h"

#include <spdlog/spdlog.h>

#include "platform/Program.h"

namespace spades {

namespace {

constexpr std::string_view kOpen = "<link=";
constexpr std::string_view kClose = "</link>";

// Only the text is lowered, so the prefix must be given in lower case; a capital in it could never
// match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.front() == '-' || host.front() == '.') return false;
    for (const char c : host)
        if (!IsAlnum(c) && c != '-' && c != '.') return false;
    return true;
}

bool IsBracketedIp6(std::string_view host) {
    // Two brackets and at least two characters between them: "[::]" is the shortest host that
    // passes.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (const char c : host.substr(1, host.size() - 2))
        if (!IsAlnum(c) && c != ':' && c != '.') return false;
    return true;
}

bool IsPort(std::string_view port) {
    // An empty port fails, so a host followed by a bare colon is refused.
    if (port.empty() || port.size() > 5) return false;
    for (const char c : port)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::vector<TextLink> ParseLinks(std::string_view text) {
    std::vector<TextLink> links;
    std::size_t removed = 0;  // tag bytes before the current position
    std::size_t at = 0;
    while ((at = text.find(kOpen, at)) != std::string_view::npos) {
        const std::size_t addressStart = at + kOpen.size();
        const std::size_t tagEnd = text.find('>', addressStart);
        // With no '>' from here on, no later opening tag could be completed either, so the search
        // ends instead of skipping ahead; the same holds for a missing closing tag below.
        if (tagEnd == std::string_view::npos) break;
        const std::size_t close = text.find(kClose, tagEnd + 1);
        if (close == std::string_view::npos) break;
        std::string_view address = text.substr(addressStart, tagEnd - addressStart);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (address.size() >= 2 && address.front() == '"' && address.back() == '"')
            address = address.substr(1, address.size() - 2);
        TextLink link;
        link.label = std::string(text.substr(tagEnd + 1, close - tagEnd - 1));
        link.address = std::string(address);
        // The opening tag is counted before begin is worked out and the closing tag only after
        // end. In "Go <link=a>x</link>" the tag starts at 3 and the label at 11, so removed is 8,
        // begin 3 and end 4; the closing tag then raises removed to 15 for the links that follow.
        removed += tagEnd + 1 - at;
        link.begin = tagEnd + 1 - removed;
        link.end = link.begin + link.label.size();
        removed += kClose.size();
        links.push_back(std::move(link));
        at = close + kClose.size();
    }
    return links;
}

bool IsSafeWebAddress(std::string_view address) {
    if (address.size() > kMaxAddressLength) return false;
    for (const char c : address)
        if (c <= ' ' || c >= 0x7f) return false;  // also every byte of a non-ASCII character
    std::string_view rest;
    if (StartsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // The authority ends at the first '/', '?' or '#', or at the end of the text when there is
    // none: "host:8080/a" gives "host:8080".
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    const std::size_t colon = authority.rfind(':');
    // A ']' after the last colon means that the colon lies inside a bracketed IPv6 address and
    // starts no port: "[::1]" stays whole, while "[::1]:80" splits into "[::1]" and "80".
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        if (!IsPort(authority.substr(colon + 1))) return false;
        host = authority.substr(0, colon);
    }
    return IsHostName(host) || IsBracketedIp6(host);
}

bool OpenAddress(std::string_view address, const char* opener) {
    if (!IsSafeWebAddress(address)) {
        spdlog::warn("a link of {} bytes was not opened: it is not a plain web address",
                     address.size());
        return false;
    }
    std::string error;
    if (!StartProgram({opener, std::string(address)}, error)) {
        spdlog::warn("could not start '{}' to open a link: {}", opener, error);
        return false;
    }
    return true;
}

}  // namespace spades
