#pragma once
// The key-value store kept in one JSON file in the data folder. Every change rewrites the file
// the crash-safe way (platform/Storage.h). A missing, unreadable or damaged file reads as an
// empty store; the next change then writes a sound one.
#include <filesystem>

#include "platform/KeyValueStore.h"

namespace spades {

class FileKeyValueStore final : public MemoryKeyValueStore {
  public:
    explicit FileKeyValueStore(std::filesystem::path file);

    void SetText(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, std::int32_t value) override;

  private:
    void Write() const;

    std::filesystem::path file_;
};

}  // namespace spades
