// Runs `planets --headless --frames 30 --screenshot FILE` and checks the PNG: 1408 × 800,
// and, with --content, more than the background drawn (art and text cover a share of
// the pixels and bring several colours). With --window it runs 5 frames in a window
// instead (under SDL's dummy video driver in tests).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

// Starts the given program as a child process, waits for it and judges the image it leaves behind.
// The old output is removed before the start, so a leftover picture cannot pass for a new one, and
// the child must end with status 0 before the picture is opened. The environment is handed on
// through environ, so an SDL driver chosen by the caller reaches the child too. Wrong usage
// returns 2, a failed run or check 1.
extern char** environ;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: check_screenshot PLANETS OUT.png [--content | --window]\n");
        return 2;
    }
    const bool want_content = argc == 4 && std::string(argv[3]) == "--content";
    const bool window = argc == 4 && std::string(argv[3]) == "--window";
    std::remove(argv[2]);
    std::vector<std::string> words = {argv[1], "--frames", window ? "5" : "30", "--screenshot", argv[2]};
    if (!window) words.push_back("--headless");
    std::vector<char*> args;
    // The pointers lead into the strings held by words, so words must not grow or change from here
    // until the child is started.
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, hence the WIFEXITED test first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "planets failed (status %d)\n", status);
        return 1;
    }
    SDL_Surface* img = IMG_Load(argv[2]);
    if (!img) {
        std::fprintf(stderr, "no PNG: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    if (!rgba) return 1;
    int rc = 0;
    if (rgba->w != 1408 || rgba->h != 800) {
        std::fprintf(stderr, "size %d x %d, want 1408 x 800\n", rgba->w, rgba->h);
        rc = 1;
    }
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    const uint8_t* corner = px;   // the background colour
    long other = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            // Rows lie pitch bytes apart, which can be more than width * 4.
            const uint8_t* p = px + static_cast<size_t>(y) * rgba->pitch + static_cast<size_t>(x) * 4;
            if (p[0] != corner[0] || p[1] != corner[1] || p[2] != corner[2]) ++other;
            // The set stops growing at 64, so the printed number is a lower bound.
            if (colours.size() < 64) colours.insert(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16));
        }
    std::printf("%ld pixels besides the background, %zu+ colours\n", other, colours.size());
    if (want_content && (other < 2000 || colours.size() < 8)) {
        std::fprintf(stderr, "the screenshot shows too little besides the background\n");
        rc = 1;
    }
    SDL_FreeSurface(rgba);
    return rc;
}
