// quorin-runtime/lib/box.h: boxed records, shared by reference. Every holder of
// a box sees the same record: a change through one is seen by all (no copy on write).
#pragma once
#include <utility>

#include "quorin-runtime/lib/descriptor.h"

namespace quorin {

struct BoxObject {
    HeapObject h;
    const TypeDescriptor* desc;
    // payload of desc->size bytes follows, 8-byte aligned
};

inline void* box_payload(BoxObject* b)
{
    return b + 1;
}

// A new box with count 1 and an uninitialised payload the caller writes next.
BoxObject* box_new(const TypeDescriptor* d);
void box_free(HeapObject* b);
// Same pointer (both null included) is equal; one null is unequal; a type without
// equality makes any two boxes equal; otherwise the first box's descriptor decides.
bool box_eq(const BoxObject* a, const BoxObject* b);

// Handle of a box holding a T. A default handle holds no box.
template <class T> class Box {
  public:
    using heap_handle = void;

    Box() = default;
    explicit Box(T value) : p_(box_new(descriptor_of<T>()))
    {
        new (box_payload(p_)) T(std::move(value));
    }
    Box(const Box& o) : p_(o.p_) { retain(head()); }
    Box(Box&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Box& operator=(Box o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Box() { release(head()); }

    // Another holder of the box whose payload lies at `payload`: for a record that
    // is known by its address only, such as a View's state record.
    static Box sharing(T* payload)
    {
        Box b;
        b.p_ = static_cast<BoxObject*>(static_cast<void*>(payload)) - 1;
        retain(b.head());
        return b;
    }

    explicit operator bool() const { return p_ != nullptr; }
    T& operator*() const { return *static_cast<T*>(box_payload(p_)); }
    T* operator->() const { return static_cast<T*>(box_payload(p_)); }
    friend bool operator==(const Box& a, const Box& b) { return box_eq(a.p_, b.p_); }

    BoxObject* raw() const { return p_; }

  private:
    HeapObject* head() const { return reinterpret_cast<HeapObject*>(p_); }
    BoxObject* p_ = nullptr;
};

}  // namespace quorin
