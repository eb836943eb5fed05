#pragma once
// What every command-line program shares: a bad argument or input is one line on stderr
// naming the program, and exit status 2.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace spades::cli {

constexpr int kUsage = 2;

inline int Usage(std::string_view program, const std::string& line) {
    std::cerr << program << ": " << line << "\n";
    return kUsage;
}

// The exit status when the program should stop here (help asked for, or bad arguments).
inline std::optional<int> Parse(CLI::App& app, int argc, char** argv, std::string_view program) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(program, e.what());
    }
    return std::nullopt;
}

}  // namespace spades::cli
