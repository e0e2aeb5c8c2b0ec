// Makes the game's sound effects: one WAV per effect name, into the folder given.
//   boxburst_sfxgen <folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Effects.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: boxburst_sfxgen <folder>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const sfx::Effect& e : sfx::MakeEffects()) {
        std::string path = (dir / (std::string(e.name) + ".wav")).string();
        if (!sfx::WriteWav(path, e.sound)) {
            std::fprintf(stderr, "boxburst_sfxgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
