/*
 * Turns the "menu" section of the settings file into a MenuSettings, blanking a store or terms
 * address that fails the web address check.
 */
#include "menus/MenuSettings.h"

#include <spdlog/spdlog.h>

#include "platform/Storage.h"
#include "platform/services/OpenHyperLink.h"

namespace spades {

MenuSettings LoadMenuSettings(const std::filesystem::path& settingsFile) {
    const ReadResult read = ReadTextFile(settingsFile);
    const Json j = read.status == ReadStatus::Ok ? ParseJson(read.text) : Json();
    const auto section = j.is_object() ? j.find("menu") : j.end();
    // The object test comes first again, so section is dereferenced only when it points at a real
    // member.
    if (!j.is_object() || section == j.end() || !section->is_object()) {
        spdlog::warn("no menu settings in '{}'; the store and terms links open nothing",
                     settingsFile.string());
        return {};
    }
    auto s = FromJson<MenuSettings>(*section);
    // Empty addresses are skipped, so a link left out on purpose logs nothing.
    for (std::string* address : {&s.storeURL, &s.termsURL})
        if (!address->empty() && !IsSafeWebAddress(*address)) {
            spdlog::warn("menu settings: '{}' is not a plain web address; not used", *address);
            address->clear();
        }
    return s;
}

}  // namespace spades
