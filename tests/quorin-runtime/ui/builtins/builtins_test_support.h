// What the tests of trees declared through the builtins share: a build whose
// view closure is a lambda, and the holders of a closure's environment.
#pragma once
#include <cstdint>
#include <utility>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin::testing_support {

// Runs build_view_tree with the lambda as the view closure.
template <class F> ViewTree build(F declare)
{
    return build_view_tree(make_closure<void()>(std::move(declare)));
}

// The closure must have captured something, so that it has an environment.
template <class Sig> int64_t holders(const Closure<Sig>& c)
{
    return c.environment()->h.count;
}

}  // namespace quorin::testing_support
