#pragma once
// The platform browser: opens an address (the store page, a link in a text). Open says only
// whether the opening could start; nothing answers later.
#include <string>
#include <string_view>

#include "platform/services/OpenHyperLink.h"

namespace spades {

class Browser {
  public:
    virtual ~Browser() = default;
    virtual bool Open(std::string_view address) = 0;
};

// The desktop's own opener (xdg-open), for plain web addresses only (OpenAddress), once the
// game shows a window there. Before that (offscreen runs, tests, CI) nobody would see the page:
// it opens nothing and logs the address instead.
class DesktopBrowser final : public Browser {
  public:
    bool Open(std::string_view address) override;

    bool windowShown = false;
    std::string opener = "xdg-open";
};

}  // namespace spades
