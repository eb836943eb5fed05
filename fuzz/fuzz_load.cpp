// Arbitrary bytes as the save file. Load must never crash; a file it takes must survive a save
// and a second load unchanged, and a file it refuses must be moved aside, not left in place.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/DateTime.h"
#include "platform/FileWriter.h"
#include "platform/KeyValueStore.h"
#include "platform/Storage.h"
#include "profile/DataManager.h"

namespace {

using namespace spades;
namespace fs = std::filesystem;

struct World {
    World() {
        spdlog::set_level(spdlog::level::off);
        // A memory-backed folder where there is one: every input is a file write.
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "spades-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
    }
    ~World() { fs::remove_all(dir); }

    fs::path dir;
    MemoryKeyValueStore store;
    FixedWallClock clock;
    NoCloudBackup cloud;
    FileWriter writer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static World world;
    DataManager dm(world.dir, world.store, world.clock, world.cloud, world.writer,
                   ItemCatalogues{});
    const fs::path file = dm.SaveFilePath();
    if (!WriteTextFileAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes), size)))
        std::abort();
    if (dm.Load()) {
        const PlayerData loaded = dm.data;
        dm.Save();
        dm.data = {};
        if (!dm.Load() || !(dm.data == loaded)) std::abort();
    } else if (fs::exists(file)) {
        std::abort();  // refused but not moved aside
    }
    world.writer.Flush();
    for (const auto& entry : fs::directory_iterator(world.dir))
        fs::remove_all(entry.path());
    return 0;
}
