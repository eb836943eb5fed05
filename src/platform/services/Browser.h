#pragma once
// The platform browser: opens an address (the store page, a link in a text). Open says only
// whether the opening could start; nothing answers later.
#include <string_view>

#include "platform/services/OpenHyperLink.h"

namespace spades {

class Browser {
  public:
    virtual ~Browser() = default;
    virtual bool Open(std::string_view address) = 0;
};

// The desktop's own opener (xdg-open), for plain web addresses only (OpenAddress).
class DesktopBrowser final : public Browser {
  public:
    bool Open(std::string_view address) override { return OpenAddress(address); }
};

}  // namespace spades
