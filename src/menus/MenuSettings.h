#pragma once
// The menus' configuration, the "menu" section of assets/settings.json: the store page the
// rate and store links open, the terms page the consent panel links to, and the webmail
// domain whose addresses mark a signed-in account (platform/services/SignIn.h).
#include <filesystem>
#include <string>

#include "platform/JsonRecord.h"

namespace spades {

struct MenuSettings {
    std::string storeURL;
    std::string termsURL;
    std::string webmailDomain;

    static constexpr auto Fields() {
        using M = MenuSettings;
        return std::tuple{Field("storeURL", &M::storeURL), Field("termsURL", &M::termsURL),
                          Field("webmailDomain", &M::webmailDomain)};
    }
};

// A missing section leaves everything empty (the links then open nothing); an address that
// is no plain web address is dropped. Each problem is one log line.
MenuSettings LoadMenuSettings(const std::filesystem::path& settingsFile);

}  // namespace spades
