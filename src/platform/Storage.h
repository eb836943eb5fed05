#pragma once
// The app's private data folder and whole-file text storage. A write goes to a fresh
// temporary file beside the target, is synced to disk, renamed over the target and the folder
// is synced, so a crash or power loss leaves either the old or the new content, never a mix.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace spades {

// $XDG_DATA_HOME/<folder> when that is an absolute path, else ~/.local/share/<folder>;
// nullopt when neither can be found (no HOME).
std::optional<std::filesystem::path> DefaultDataDir(std::string_view folder = "spades");

// The folder given with --data-dir (empty: the default one), made absolute. nullopt, with
// the reason in `problem`, when there is none.
std::optional<std::filesystem::path> ResolveDataDir(const std::filesystem::path& requested,
                                                    std::string& problem);
// The same folder, created if missing, with temporaries of writers that died mid-write
// removed; nullopt, with the reason, when it is not a folder.
std::optional<std::filesystem::path> PrepareDataDir(const std::filesystem::path& requested,
                                                    std::string& problem);

// The one size limit of reading and writing: a file larger than this is not anything the game
// wrote, and the game never writes one. A profile reaches it only after some 500,000 claimed
// wins (the played list grows by about 530 bytes a win), so a grown profile never meets it.
inline constexpr std::uintmax_t kMaxTextFileBytes = std::uintmax_t{256} << 20;

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string text;   // the content when Ok
    std::string error;  // why not, when Failed
};

ReadResult ReadTextFile(const std::filesystem::path& file);

// false, with one log line, when the new content could not be put in place (a text over the
// size limit is refused); the old content is then untouched.
bool WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text);

// Adds `text` at the end of a log of lines (made when missing) and syncs it. Lines already
// there are never touched, so a crash can tear only the line being added; a last line left
// without its line break by such a crash gets one first, so the new lines stay readable.
// false, with one log line, when the text could not be added (a file that would pass the
// size limit is refused).
bool AppendTextFile(const std::filesystem::path& file, std::string_view text);

// Keeps a file the game cannot read for a person to look at, never to be overwritten: renames
// it to "<file>.<kind>-<local time>" ("-2", "-3"... when that is taken). The new name, or
// nullopt with the reason in `error`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string_view kind, DateTime now,
                                               std::string& error);

}  // namespace spades
