#pragma once

namespace lists {

/**
 * Gives what the calling thread has freed back to the system. A thread that worked on a large
 * list frees it into a heap of its own, which would otherwise keep that memory from the
 * window's thread; call it as such a thread's work ends.
 */
void giveBackFreedMemory();

} // namespace lists
