// server/blocks.h
// Data-block locks (handlers_blocks.cpp): what tests and other families may ask of
// them. A lock is exclusive and held by one connection; further lock requests wait
// in arrival order. A lock goes on the holder's write-back or release (77), its
// logout or disconnect, and after block_lock_timeout_ms held.
#pragma once

#include <cstdint>

namespace server {

class Hub;

// The connection id holding the block's lock, 0 when it is free.
uint64_t block_lock_holder(Hub& hub, int block);
// Lock requests waiting for the block.
size_t block_lock_waiting(Hub& hub, int block);
// Takes back every lock held past the time-out on the hub's steady clock. Runs before
// every block request, and from a timer when the hub has an event loop.
void expire_block_locks(Hub& hub);

} // namespace server
