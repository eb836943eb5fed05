#pragma once
// The key-value store kept in one JSON file in the data folder. Every change hands the whole
// file to the background writer, which replaces it the crash-safe way (platform/FileWriter.h).
// A missing file reads as an empty store. A file that cannot be read as one is kept aside as
// "<file>.damaged-<time>", never overwritten, and the store starts empty; should it not move,
// the store keeps it and writes nothing.
#include <filesystem>

#include "platform/DateTime.h"
#include "platform/FileWriter.h"
#include "platform/KeyValueStore.h"

namespace spades {

class FileKeyValueStore final : public MemoryKeyValueStore {
  public:
    // The clock names a damaged file kept aside.
    FileKeyValueStore(std::filesystem::path file, FileWriter& writer, const WallClock& clock);

    void SetText(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, std::int32_t value) override;

  private:
    void Write() const;

    std::filesystem::path file_;
    FileWriter& writer_;
    bool keepFile_ = false;  // a damaged file could not be moved aside
};

}  // namespace spades
