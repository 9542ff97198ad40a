#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

// How the program's heap is set, once, at the start of main() (and of a
// bench that times what the program does).
namespace HeapSettings {

// Writing a page into a PDF or a print job takes and frees buffers of a
// page's size, many times a page. With the heap's default thresholds each of
// them is mapped from the system and given back, or the heap's top is
// trimmed, again and again: a long report took three times as long. The heap
// keeps up to 64 MB it freed, and takes blocks below 32 MB from itself.
inline void keepFreedBuffers()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace HeapSettings
