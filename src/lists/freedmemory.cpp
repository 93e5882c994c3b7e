/*
 * Trims glibc's malloc heaps; built without glibc, the call does nothing.
 */
#include "lists/freedmemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace lists {

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace lists
