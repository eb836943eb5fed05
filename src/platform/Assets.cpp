/*
 * Picks the assets folder, treating an empty SPADES_ASSETS as unset.
 */
#include "platform/Assets.h"

#include <cstdlib>

namespace spades {

std::string AssetDir() {
    if (const char* env = std::getenv("SPADES_ASSETS"); env && *env) return env;
    return SPADES_ASSET_DIR;
}

}  // namespace spades
