// runtime/memory.h
// The process's memory as the operating system sees it.
#pragma once

#include <cstddef>

namespace rt {

// Hands freed heap memory back to the system (after a flood drained, say), where the C
// library allows it; otherwise does nothing.
void release_free_memory();

// The process's resident size in bytes, 0 where it cannot be read.
size_t resident_bytes();

} // namespace rt
