#pragma once
// Where the shipped content (assets/) is found: $SPADES_ASSETS when set, else the source
// tree's assets folder the build was made from.
#include <string>

namespace spades {

std::string AssetDir();

}  // namespace spades
