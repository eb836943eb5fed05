// Arbitrary bytes as profile JSON: the direct reader of the save must agree with the JSON
// value tree, field by field, on everything, and what it writes must read back the same. The
// same bytes, repaired as a save reader repairs them, must be UTF-8 that the strict writer
// takes, and a second repair must change nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/JsonRecordText.h"
#include "profile/SaveFile.h"

using namespace spades;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const auto direct = ReadJsonRecord<PlayerData>(text);
    const Json tree = ParseJson(text);
    const auto expected =
        tree.is_object() ? std::optional<PlayerData>(FromJson<PlayerData>(tree)) : std::nullopt;
    if (direct != expected) std::abort();
    if (direct) {
        const std::string written = ProfileJson(*direct);
        if (written != ToJson(*direct).dump(-1, ' ', false, Json::error_handler_t::replace))
            std::abort();
        if (ReadJsonRecord<PlayerData>(written) != direct) std::abort();
    }
    std::string repaired(text);
    ReplaceInvalidUtf8(repaired);
    try {
        (void)Json(repaired).dump();
    } catch (const Json::exception&) {
        std::abort();
    }
    if (ReplaceInvalidUtf8(repaired) != 0) std::abort();
    return 0;
}
