// quorin-runtime/ui/view/view_state.cpp: the per-view state store.
#include "quorin-runtime/ui/view/view_state.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

struct ViewStateEntry {
    BoxObject* state = nullptr;  // one reference, the store's
    const TypeDescriptor* type = nullptr;
    uint64_t key = 0;
    uint64_t last_build = 0;
};

using ViewStateMap = std::unordered_map<ViewId, ViewStateEntry>;

// Releasing a record runs its type's drop, which may reach back into the store;
// so entries leave the store first and are released after.
void release_states(std::vector<BoxObject*>& states)
{
    for (BoxObject* s : states)
        release(reinterpret_cast<HeapObject*>(s));
    states.clear();
}

struct ViewStateStore {
    ViewStateMap entries;
    ~ViewStateStore()
    {
        ViewStateMap taken = std::exchange(entries, {});
        for (auto& [id, entry] : taken)
            release(reinterpret_cast<HeapObject*>(entry.state));
    }
};

ViewStateStore& store()
{
    thread_local ViewStateStore s;
    return s;
}

}  // namespace

void* view_state(ViewId id, const TypeDescriptor* type, uint64_t key, bool& is_new,
                 std::source_location where)
{
    is_new = false;
    if (type == nullptr)
        return nullptr;
    ViewStateMap& entries = store().entries;
    const uint64_t build = view_build_number();
    if (auto it = entries.find(id); it != entries.end()) {
        if (it->second.key == key) {
            if (it->second.type != type)
                fatal_error(&where, "view state of another type under the same key");
            it->second.last_build = build;
            return box_payload(it->second.state);
        }
        std::vector<BoxObject*> stale{it->second.state};
        entries.erase(it);
        release_states(stale);
    }
    BoxObject* state = box_new(type);
    // A record swept or replaced before the caller fills it is dropped as it
    // stands: zero bytes are what a runtime handle holding nothing looks like.
    std::memset(box_payload(state), 0, size_t(type->size));
    store().entries[id] = ViewStateEntry{state, type, key, build};
    is_new = true;
    return box_payload(state);
}

void sweep_view_states(uint64_t build_number)
{
    ViewStateMap& entries = store().entries;
    std::vector<BoxObject*> ended;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.last_build != build_number) {
            ended.push_back(it->second.state);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    release_states(ended);
}

void clear_view_states()
{
    ViewStateMap taken = std::exchange(store().entries, {});
    std::vector<BoxObject*> states;
    states.reserve(taken.size());
    for (auto& [id, entry] : taken)
        states.push_back(entry.state);
    taken.clear();
    release_states(states);
}

}  // namespace quorin
