#pragma once
// The app's private data folder and whole-file text storage. A write goes to a fresh
// temporary file beside the target, is synced to disk, renamed over the target and the folder
// is synced, so a crash or power loss leaves either the old or the new content, never a mix.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace spades {

// $XDG_DATA_HOME/spades when that is an absolute path, else ~/.local/share/spades;
// nullopt when neither can be found (no HOME).
std::optional<std::filesystem::path> DefaultDataDir();

// The folder given with --data-dir (empty: the default one), made absolute. nullopt, with
// the reason in `problem`, when there is none.
std::optional<std::filesystem::path> ResolveDataDir(const std::filesystem::path& requested,
                                                    std::string& problem);
// The same folder, created if missing, with temporaries of writers that died mid-write
// removed; nullopt, with the reason, when it is not a folder.
std::optional<std::filesystem::path> PrepareDataDir(const std::filesystem::path& requested,
                                                    std::string& problem);

// Files larger than this are not anything the game wrote; reading them is refused.
inline constexpr std::uintmax_t kMaxTextFileBytes = 32u << 20;

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string text;   // the content when Ok
    std::string error;  // why not, when Failed
};

ReadResult ReadTextFile(const std::filesystem::path& file);

// false, with one log line, when the new content could not be put in place; the old content
// is then untouched.
bool WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text);

}  // namespace spades
