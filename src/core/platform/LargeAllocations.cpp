#include "LargeAllocations.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lexivane {

void returnLargeAllocationsToTheSystem()
{
#if defined(__GLIBC__)
    // A size set by hand is never raised by the library.
    mallopt(M_MMAP_THRESHOLD, int(kLargeAllocationBytes));
#endif
}

} // namespace lexivane
