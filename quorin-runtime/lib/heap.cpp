// quorin-runtime/lib/heap.cpp: the value model's allocator.
#include "quorin-runtime/lib/heap.h"

#include <cstdlib>

#include "quorin-runtime/lib/fatal.h"

namespace quorin {
namespace {

void* system_realloc(void* block, size_t bytes)
{
    return std::realloc(block, bytes);
}

ReallocFn g_realloc = system_realloc;

}  // namespace

ReallocFn set_heap_allocator(ReallocFn fn)
{
    ReallocFn old = g_realloc;
    g_realloc = fn ? fn : system_realloc;
    return old;
}

void* heap_alloc(size_t bytes)
{
    return heap_realloc(nullptr, bytes);
}

void* heap_realloc(void* block, size_t bytes)
{
    // realloc of 0 bytes may answer null on success; ask for at least one.
    void* p = g_realloc(block, bytes ? bytes : 1);
    if (p == nullptr)
        out_of_memory();
    return p;
}

void heap_free(void* block)
{
    std::free(block);
}

}  // namespace quorin
