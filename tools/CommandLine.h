#pragma once
// What every command-line program shares: a bad argument or input is one line on stderr
// naming the program, and exit status 2.
#include <array>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <CLI/CLI.hpp>

#include "vocab/AILevel.h"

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

// "Lv3,Lv4,Lv5": the players of computer seats 1 to 3, each read by `parse` (which names
// what it accepts in `allowed`), or the line saying what is wrong.
template <class Player, class ParseOne>
std::variant<std::array<Player, 3>, std::string> ParseThree(const std::string& text, ParseOne parse,
                                                            std::string_view allowed) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    if (!text.empty() && text.back() == ',') parts.emplace_back();
    if (parts.size() != 3)
        return "--bots '" + text + "' must name three strengths, e.g. Lv3,Lv4,Lv5";
    std::array<Player, 3> bots{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto player = parse(parts[i]);
        if (!player)
            return "--bots: '" + parts[i] + "' is not a strength; allowed: " + std::string(allowed);
        bots[i] = *player;
    }
    return bots;
}

// The strengths of the level profile's bots.
inline std::variant<std::array<AILevel, 3>, std::string> ParseBots(const std::string& text) {
    return ParseThree<AILevel>(text, ParseLevel, "Lv1 to Lv5");
}

}  // namespace spades::cli
