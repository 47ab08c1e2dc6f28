#include "editor/widgets/LayoutMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLayoutMemoryInTheHeap() {
#if defined(__GLIBC__)
  // Every block from the heap, none mapped on its own.
  mallopt(M_MMAP_MAX, 0);
  // Freed memory at the heap's top up to this much stays for reuse; beyond
  // it goes back to the system, so closing a huge document returns most.
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  // The heap grows in steps of this much, not page by page.
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}
