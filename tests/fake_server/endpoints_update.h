#pragma once
#include <string>

struct FakeStore;

// The download server's "/cc/" folder: the program file a test publishes, and how it is served.
struct FakeUpdateFiles {
    enum class Mode {
        Normal,     // the file as it is
        SlowStart,  // the downloader child (User-Agent "Wget...") gets nothing at all; other clients the file
        Stall,      // 100 bytes, then nothing more
        WrongSize,  // the file with 7 bytes more
    };
    Mode mode = Mode::Normal;
    std::string program;

    static FakeUpdateFiles& of(FakeStore& store);
};
