#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace busdesk::support {

// A file's name in UTF-8, as the system's path.
inline std::filesystem::path utf8Path(const std::string& name) {
    return std::u8string(name.begin(), name.end());
}

// A fresh folder for one test, removed with everything in it afterwards: under `base` (the
// system's temporary folder unless told), named `prefix` and a random number, so that tests
// run at once, in one program or in several, never share one.
class TempDir {
  public:
    explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path(),
                     std::u8string_view prefix = u8"busdesk-") {
        std::random_device seed;
        std::mt19937_64 random(seed());
        do {
            const std::string number = std::to_string(random() % 1000000000);
            std::u8string name(prefix);
            name.append(number.begin(), number.end());
            path_ = base / name;
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The name of `name` in the folder, in UTF-8 as the commands take names on every system.
    std::string file(const std::string& name) const {
        const std::u8string text = (path_ / utf8Path(name)).u8string();
        return {text.begin(), text.end()};
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> readBytes(const std::string& name) {
    std::ifstream in(utf8Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readText(const std::string& name) {
    std::ifstream in(utf8Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(utf8Path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace busdesk::support
