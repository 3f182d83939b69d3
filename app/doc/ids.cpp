// app/doc/ids.cpp: new item ids.
#include "app/doc/ids.h"

#include <limits>
#include <vector>

namespace app {

int64_t next_id(const quorin::Array<int64_t>& ids)
{
    if (ids.empty())
        return 1;
    int64_t largest = std::numeric_limits<int64_t>::min();
    for (const int64_t id : ids)
        largest = id > largest ? id : largest;
    if (largest < std::numeric_limits<int64_t>::max())
        return largest + 1;
    // n ids leave at least one of 1 .. n + 1 free.
    const size_t n = size_t(ids.size());
    std::vector<bool> used(n + 2, false);
    for (const int64_t id : ids) {
        if (id >= 1 && uint64_t(id) <= n + 1)
            used[size_t(id)] = true;
    }
    size_t free_id = 1;
    while (used[free_id])
        ++free_id;
    return int64_t(free_id);
}

}  // namespace app
