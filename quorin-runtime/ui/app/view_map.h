// quorin-runtime/ui/app/view_map.h: the hash map that the host keeps per-view
// state in, keyed by the view's ViewId. Ids are already SipHash values, so the
// standard hash of a 64-bit integer spreads them well.
#pragma once
#include <unordered_map>

#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

template <class T> using ViewMap = std::unordered_map<ViewId, T>;

}  // namespace quorin
