#include "platform/services/SignIn.h"

#include <algorithm>
#include <cctype>

namespace spades {

bool IsSignedInAccount(std::string_view accountKey, std::string_view webmailDomain) {
    const std::size_t at = accountKey.rfind('@');
    if (webmailDomain.empty() || at == std::string_view::npos || at == 0) return false;
    const std::string_view domain = accountKey.substr(at + 1);
    return std::ranges::equal(domain, webmailDomain, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace spades
