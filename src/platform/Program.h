#pragma once
// Starting a desktop helper program (the browser opener, the notification sender) without a
// shell: the arguments go to the program as they are, so no text of the game or of a player
// is ever read as a command. The caller goes on at once; a detached thread waits for that one
// child, so it never lingers as a zombie and no signal handling of the process is touched.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spades {

// The program's file: `name` itself when it holds a '/', else the first executable file of
// that name in the folders of PATH; nullopt when there is none.
std::optional<std::filesystem::path> FindProgram(std::string_view name);

// Starts argv[0] (looked up in PATH when it holds no '/') with the arguments argv[1...].
// false, with the reason in `error`, when it could not be started.
bool StartProgram(const std::vector<std::string>& argv, std::string& error);

}  // namespace spades
