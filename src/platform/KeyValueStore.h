#pragma once
// The per-user key-value store: texts and 32-bit integers under text keys. A missing text reads
// as empty and a missing integer as 0 unless the caller names another default. The in-memory
// store serves tests and the simulator; the client uses the file-backed one.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace spades {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual std::string GetText(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual bool Has(std::string_view key) const = 0;
};

class MemoryKeyValueStore : public KeyValueStore {
  public:
    std::string GetText(std::string_view key, std::string_view fallback = {}) const override;
    void SetText(std::string_view key, std::string_view value) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    bool Has(std::string_view key) const override;

  protected:
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, std::int32_t, std::less<>> ints_;
};

}  // namespace spades
