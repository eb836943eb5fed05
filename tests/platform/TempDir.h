#pragma once
// A fresh folder per test, removed afterwards.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace spades::test {

struct TempDir {
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "spades-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path;
};

// A folder under `base` whose path is so long that a file named up to 15 characters fits in
// it but the set-aside name of that file (28 characters more) passes the system's limit of
// 4095: moving a file aside there fails for whoever runs the test, root too.
inline std::filesystem::path FolderWhereNothingMovesAside(const std::filesystem::path& base) {
    constexpr std::size_t kLength = 4066;
    std::filesystem::path dir = base;
    while (dir.string().size() + 201 < kLength) {
        dir /= std::string(200, 'd');
        std::filesystem::create_directory(dir);
    }
    dir /= std::string(kLength - dir.string().size() - 1, 'd');
    std::filesystem::create_directory(dir);
    return dir;
}

}  // namespace spades::test
