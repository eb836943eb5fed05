/*
 * Turns a seed document into the members to write under the root, all or nothing: one bad value
 * rejects the whole seed. LoadCloudSeed reads and parses the file, then hands the JSON to
 * SeedValues, which checks the values and fills in the event's end. Problem texts start without a
 * subject, so LoadCloudSeed can put the file name in front.
 */
#include "online/CloudSeed.h"

#include "online/RemoteValues.h"
#include "platform/Storage.h"

namespace spades {

std::optional<Json> SeedValues(const Json& seed, DateTime challengeNow, std::string& problem) {
    if (!seed.is_object() || !seed.contains("values") || !seed["values"].is_object()) {
        problem = "has no object \"values\"";
        return std::nullopt;
    }
    Json values = seed["values"];
    for (const auto& [path, value] : values.items())
        if (!CheckOperatorValue(path, value, problem)) {
            // The checker's text is a bare predicate, so the path goes before it.
            problem = "value '" + path + "' " + problem;
            return std::nullopt;
        }
    // eventDays is looked at only when no end date is given; 30 days from 1 January 10:00 gives 31
    // January 10:00.
    if (!values.contains(RemotePaths::EventEndDate)) {
        std::int32_t days = 0;
        if (!seed.contains("eventDays") || !FromJsonValue(seed["eventDays"], days) || days < 1 ||
            days > 3660) {
            problem = "needs \"eventDays\" from 1 to 3660, or an EventEndDate among its values";
            return std::nullopt;
        }
        values[std::string(RemotePaths::EventEndDate)] =
            FormatDateTime(challengeNow + std::chrono::days{days});
    }
    return values;
}

std::optional<Json> LoadCloudSeed(const std::filesystem::path& file, DateTime challengeNow,
                                  std::string& problem) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok) {
        problem = "'" + file.string() + "' cannot be read" +
                  (read.error.empty() ? "" : ": " + read.error);
        return std::nullopt;
    }
    const Json seed = ParseJson(read.text);
    if (seed.is_discarded()) {
        problem = "'" + file.string() + "' is not JSON";
        return std::nullopt;
    }
    auto values = SeedValues(seed, challengeNow, problem);
    if (!values) problem = "'" + file.string() + "' " + problem;
    return values;
}

}  // namespace spades
