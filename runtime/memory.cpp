// runtime/memory.cpp
#include "runtime/memory.h"

#include <cstdio>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

// Trims the glibc heap on request and reads the resident size from Linux procfs; the two functions
// share no state.
void release_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

size_t resident_bytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (got != 2) return 0;
    // statm counts pages, not bytes: 2560 resident pages of 4096 bytes give 10485760.
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace rt
