// quorin-runtime/lib/array.h: the list value. Elements of one type lie by value
// in one buffer and are handled through their type descriptor. Arrays are shared
// by reference count and copied on write: a mutation through a variable first
// copies an array that another holder also sees.
//
// Capacity rules: a new array gets max(requested, 4); a copy max(length, 4); a
// push or insert that needs room grows to max(2 x capacity, length + 1). Removing
// never shrinks the buffer.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <utility>

#include "quorin-runtime/lib/descriptor.h"
#include "quorin-runtime/lib/fatal.h"

namespace quorin {

struct ArrayObject {
    HeapObject h;
    int64_t length;
    int64_t capacity;
    const TypeDescriptor* desc;
    unsigned char* data;  // capacity x max(size, 1) bytes; element i at i x size
};

ArrayObject* array_new(const TypeDescriptor* d, int64_t capacity);
ArrayObject* array_clone(const ArrayObject* a);
void array_free(HeapObject* a);
// Copy-on-write detach: replaces the variable's array by a copy unless it is the
// only holder; returns the variable's array.
ArrayObject* array_make_unique(ArrayObject** var);
void* array_at(const ArrayObject* a, int64_t i, const std::source_location& loc);
void* array_at_mut(ArrayObject** var, int64_t i, const std::source_location& loc);
// The element's bytes move into the array (it takes over the caller's holder).
void array_push(ArrayObject** var, const void* e);
void array_insert(ArrayObject** var, const void* e, int64_t pos, const std::source_location& loc);
// The element moves out into `out` (the caller takes over its holder).
void array_remove(ArrayObject** var, int64_t i, void* out, const std::source_location& loc);
// Detaches and grows the buffer to at least `capacity` places.
void array_reserve(ArrayObject** var, int64_t capacity);
ArrayObject* array_concat(const ArrayObject* a, const ArrayObject* b);
bool array_contains(const ArrayObject* a, const void* v);
bool array_eq(const ArrayObject* a, const ArrayObject* b);
// A new array of a's elements in a stable order by `less`; `a` is unchanged. A
// `less` that is not a strict weak order gives some arrangement, never a fault.
using LessFn = bool (*)(void* data, const void* x, const void* y);
ArrayObject* array_sort_by(const ArrayObject* a, LessFn less, void* data);

// Handle of an array of T. A default handle holds no array and reads as empty;
// the first mutation makes one.
template <class T> class Array {
  public:
    using heap_handle = void;

    Array() = default;
    Array(std::initializer_list<T> items)
    {
        reserve(int64_t(items.size()));
        for (const T& v : items)
            push(v);
    }
    Array(const Array& o) : p_(o.p_) { retain(head()); }
    Array(Array&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Array& operator=(Array o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Array() { release(head()); }

    // An empty array with room for `capacity` elements.
    static Array with_capacity(int64_t capacity)
    {
        Array a;
        a.p_ = array_new(descriptor_of<T>(), capacity);
        return a;
    }
    // n copies of `value`, in one allocation.
    static Array filled(int64_t n, const T& value)
    {
        Array a = with_capacity(n);
        T* d = reinterpret_cast<T*>(a.p_->data);
        for (int64_t i = 0; i < n; ++i)
            new (d + i) T(value);
        a.p_->length = n > 0 ? n : 0;
        return a;
    }
    // Takes over the caller's holder of `a`, whose elements must be T.
    static Array adopt(ArrayObject* a)
    {
        Array r;
        r.p_ = a;
        return r;
    }

    int64_t size() const { return p_ ? p_->length : 0; }
    bool empty() const { return size() == 0; }
    int64_t capacity() const { return p_ ? p_->capacity : 0; }

    const T& at(int64_t i, std::source_location where = std::source_location::current()) const
    {
        if (i < 0 || i >= size())
            index_out_of_range(where, i, size());
        return data()[i];
    }
    // Write access: bounds test first, then the copy-on-write detach.
    T& mut(int64_t i, std::source_location where = std::source_location::current())
    {
        if (i < 0 || i >= size())
            index_out_of_range(where, i, size());
        return mutable_data()[i];
    }
    void set(int64_t i, T v, std::source_location where = std::source_location::current())
    {
        mut(i, where) = std::move(v);
    }
    const T& back(std::source_location where = std::source_location::current()) const
    {
        return at(size() - 1, where);
    }

    // Raw access for hot loops: detach once, then work through the pointer.
    const T* data() const { return p_ ? reinterpret_cast<const T*>(p_->data) : nullptr; }
    T* mutable_data()
    {
        if (!p_)
            return nullptr;
        return reinterpret_cast<T*>(array_make_unique(&p_)->data);
    }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }

    void reserve(int64_t capacity)
    {
        if (!p_)
            p_ = array_new(descriptor_of<T>(), capacity);
        else
            array_reserve(&p_, capacity);
    }

    // Appends n copies of `value` (nothing when n <= 0), after one detach and at
    // most one growth, to exactly the room needed: a large buffer made with
    // with_capacity can so be filled in steps, with other work between them.
    void push_filled(int64_t n, const T& value)
    {
        if (n <= 0)
            return;
        const int64_t length = size();
        reserve(length + n);
        T* d = reinterpret_cast<T*>(p_->data) + length;
        for (int64_t i = 0; i < n; ++i)
            new (d + i) T(value);
        p_->length = length + n;
    }

    void push(T v)
    {
        if (!p_)
            p_ = array_new(descriptor_of<T>(), 0);
        array_push(&p_, &v);
        new (&v) T();  // the array took over v's holder; v's destructor sees a fresh value
    }
    void insert(int64_t pos, T v, std::source_location where = std::source_location::current())
    {
        if (!p_)
            p_ = array_new(descriptor_of<T>(), 0);
        array_insert(&p_, &v, pos, where);
        new (&v) T();
    }
    T remove(int64_t i, std::source_location where = std::source_location::current())
    {
        if (!p_)
            index_out_of_range(where, i, 0);
        alignas(T) unsigned char out[sizeof(T)];
        array_remove(&p_, i, out, where);
        T* moved = reinterpret_cast<T*>(out);
        T r = std::move(*moved);
        moved->~T();
        return r;
    }
    // Drops every element; keeps the buffer when this is the only holder.
    void clear()
    {
        while (!empty())
            remove(size() - 1);
    }

    Array concat(const Array& b) const
    {
        if (!p_)
            return b.p_ ? adopt(array_clone(b.p_)) : Array();
        if (!b.p_)
            return adopt(array_clone(p_));
        return adopt(array_concat(p_, b.p_));
    }
    bool contains(const T& v) const { return p_ && array_contains(p_, &v); }
    friend bool operator==(const Array& a, const Array& b)
    {
        if (!a.p_ || !b.p_)
            return a.size() == b.size();
        return array_eq(a.p_, b.p_);
    }

    // A stably sorted copy: `less(x, y)` answers whether x comes before y.
    template <class Less> Array sort_by(Less less) const
    {
        if (!p_)
            return Array();
        auto trampoline = [](void* data, const void* x, const void* y) -> bool {
            return (*static_cast<Less*>(data))(*static_cast<const T*>(x),
                                               *static_cast<const T*>(y));
        };
        return adopt(array_sort_by(p_, trampoline, &less));
    }

    ArrayObject* raw() const { return p_; }

  private:
    HeapObject* head() const { return reinterpret_cast<HeapObject*>(p_); }
    ArrayObject* p_ = nullptr;
};

}  // namespace quorin
