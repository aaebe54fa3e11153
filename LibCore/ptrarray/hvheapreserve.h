#ifndef HVHEAPRESERVE_H
#define HVHEAPRESERVE_H

#include <cstddef>
#include <iosfwd>

// Room at the top of the heap for what is about to be made, backed by huge
// pages where the system has them free. A file's load makes a great many
// small blocks; touching their memory for the first time one small page at a
// time costs the start more than reading the records does. Huge pages are
// asked for only as far as the system has them free already: where it must
// first move memory around to make one, the first touch waits for that,
// longer than the small pages would have taken. The room stays the heap's
// for the life of the process and is not handed back when freed. Under
// another allocator (a sanitizer's) the heap does not grow and nothing is
// done.
class HVHeapReserve {
public:
    // Grows the heap by at least bytes at once, unless its top has that much
    // free already or bytes is below two huge pages. Blocks are cut from the
    // room, large ones too, while it lasts. Returns the bytes asked to be
    // backed by huge pages (0 where none were).
    static std::size_t reserve(std::size_t bytes);
    // The huge pages free in the zones that give them, from the system's
    // table of free blocks by order (/proc/buddyinfo); 0 for a text that is
    // not such a table.
    static std::size_t free_huge_pages(std::istream& buddyInfo);

    HVHeapReserve() = delete;
};

#endif
