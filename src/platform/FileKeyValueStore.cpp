/*
 * Loads the store from its JSON file once, in the constructor, then keeps the maps texts_ and
 * ints_ as the current state. A setter that changes something updates its map and queues the whole
 * file again. Texts and numbers sit in separate objects of the file, so the same key may appear in
 * both. When keepFile_ is set, changes still reach the maps but not the disk.
 */
#include "platform/FileKeyValueStore.h"

#include <spdlog/spdlog.h>

#include "platform/JsonRecord.h"
#include "platform/Storage.h"

namespace spades {

FileKeyValueStore::FileKeyValueStore(std::filesystem::path file, FileWriter& writer,
                                     const WallClock& clock)
    : file_(std::move(file)), writer_(writer) {
    writer_.Flush();  // what this process queued for the file is its content
    const ReadResult read = ReadTextFile(file_);
    if (read.status == ReadStatus::Missing) return;
    // A failed read leaves a null Json, which is not an object, so it takes the same path as
    // damaged content.
    const Json j = read.status == ReadStatus::Ok ? ParseJson(read.text) : Json();
    if (!j.is_object()) {
        const std::string why = read.status == ReadStatus::Ok ? "not a JSON object" : read.error;
        std::string error;
        // The file has to be out of the way before the first change, because Write replaces it
        // whole with what the maps hold.
        if (const auto aside = MoveAside(file_, "damaged", clock.Now(), error)) {
            spdlog::error("key-value file '{}' is {}; moved aside to '{}', starting empty",
                          file_.string(), why, aside->string());
        } else {
            keepFile_ = true;
            spdlog::error(
                "key-value file '{}' is {} and cannot be moved aside ({}); it is kept and "
                "the state will not be written",
                file_.string(), why, error);
        }
        return;
    }
    // A value of the wrong form is dropped on its own; the rest of the file still counts.
    int dropped = 0;
    // A section that is absent or not an object is skipped whole and does not add to dropped.
    if (const auto texts = j.find("texts"); texts != j.end() && texts->is_object())
        for (const auto& [key, value] : texts->items()) {
            std::string text;
            if (FromJsonValue(value, text))
                texts_.insert_or_assign(key, std::move(text));
            else
                ++dropped;
        }
    if (const auto ints = j.find("ints"); ints != j.end() && ints->is_object())
        for (const auto& [key, value] : ints->items()) {
            std::int32_t n = 0;
            if (FromJsonValue(value, n))
                ints_.insert_or_assign(key, n);
            else
                ++dropped;
        }
    if (dropped > 0)
        spdlog::warn("key-value file '{}': {} values of the wrong form dropped", file_.string(),
                     dropped);
}

// A value set again unchanged costs no disk write; the game re-saves settings freely.
void FileKeyValueStore::SetText(std::string_view key, std::string_view value) {
    if (const auto it = texts_.find(key); it != texts_.end() && it->second == value) return;
    // The map comes first, since Write builds the file from the maps.
    MemoryKeyValueStore::SetText(key, value);
    Write();
}

void FileKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    // An absent key differs from a stored 0: setting 0 for the first time is still stored and
    // written.
    if (const auto it = ints_.find(key); it != ints_.end() && it->second == value) return;
    MemoryKeyValueStore::SetInt(key, value);
    Write();
}

void FileKeyValueStore::Write() const {
    if (keepFile_) return;  // said once, when the file was found
    Json j = {{"texts", Json::object()}, {"ints", Json::object()}};
    for (const auto& [key, value] : texts_)
        j["texts"][key] = value;
    for (const auto& [key, value] : ints_)
        j["ints"][key] = value;
    // With replace, bytes that are not valid UTF-8 become U+FFFD; the default handler would throw
    // out of the setter instead.
    writer_.Write(file_, j.dump(2, ' ', false, Json::error_handler_t::replace));
}

}  // namespace spades
