#ifndef HVDEFAULTINITALLOCATOR_H
#define HVDEFAULTINITALLOCATOR_H

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// The standard allocator, except that an element made without a value is left as
// made (default-initialised, not zeroed): for records whose members are all
// written at once after, where the zeroing would be a second write of each.
template <class T>
class HVDefaultInitAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = HVDefaultInitAllocator<U>;
    };

    HVDefaultInitAllocator() = default;
    template <class U>
    HVDefaultInitAllocator(const HVDefaultInitAllocator<U>& other) noexcept : std::allocator<T>(other) {}

    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible<U>::value) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

#endif
