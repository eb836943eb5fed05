/*
 * Tries the desktop's opener only once a window is shown; before that it logs a plain web address,
 * or just the length of an unsuitable link.
 */
#include "platform/services/Browser.h"

#include <spdlog/spdlog.h>

namespace spades {

bool DesktopBrowser::Open(std::string_view address) {
    if (windowShown) return OpenAddress(address, opener.c_str());
    if (IsSafeWebAddress(address))
        spdlog::info("no window is shown; {} is not opened", address);
    else
        spdlog::warn("a link of {} bytes was not opened: it is not a plain web address",
                     address.size());
    return false;
}

}  // namespace spades
