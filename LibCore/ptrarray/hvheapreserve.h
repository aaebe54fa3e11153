#ifndef HVHEAPRESERVE_H
#define HVHEAPRESERVE_H

#include <cstddef>

// Room at the top of the heap for what is about to be made, backed by huge
// pages where the system gives them on request. A file's load makes a great
// many small blocks; touching their memory for the first time one small page
// at a time costs the start more than reading the records does. The room
// stays the heap's for the life of the process and is not handed back when
// freed. Under another allocator (a sanitizer's) the heap does not grow and
// nothing is done.
class HVHeapReserve {
public:
    // Grows the heap by at least bytes at once, unless its top has that much
    // free already or bytes is below two huge pages. Blocks are cut from the
    // room, large ones too, while it lasts. Returns the bytes asked to be
    // backed by huge pages (0 where nothing was done).
    static std::size_t reserve(std::size_t bytes);

    HVHeapReserve() = delete;
};

#endif
