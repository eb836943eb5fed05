/*
 * Two plain text checks for account keys and e-mail addresses, which keep no state and ask no
 * service.
 */
#include "platform/services/SignIn.h"

#include <algorithm>
#include <cctype>

namespace spades {

bool IsSignedInAccount(std::string_view accountKey, std::string_view webmailDomain) {
    const std::size_t at = accountKey.rfind('@');
    if (webmailDomain.empty() || at == std::string_view::npos || at == 0) return false;
    const std::string_view domain = accountKey.substr(at + 1);
    // Ranges of different lengths are unequal, so a domain that merely begins with the webmail
    // domain does not match. The casts matter because tolower is undefined for negative char
    // values.
    return std::ranges::equal(domain, webmailDomain, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

bool IsEmailAddress(std::string_view email) {
    // The shortest address to pass is "a@b": at is 1, and 2 < 3 leaves one byte after it.
    const auto at = email.find('@');
    return email.size() >= 3 && email.size() <= 254 && at != std::string_view::npos && at > 0 &&
           at + 1 < email.size() && email.find('@', at + 1) == std::string_view::npos &&
           std::none_of(email.begin(), email.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

}  // namespace spades
