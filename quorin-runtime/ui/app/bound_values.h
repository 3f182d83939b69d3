// quorin-runtime/ui/app/bound_values.h: the values that a Toggle's and a
// Slider's bindings point at, read and never written, for the painter, the
// animations and the script's outlines alike.
#pragma once
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// A Toggle's flag; false when the node is no Toggle or its binding answers no
// address.
bool bound_flag(const ViewNode& toggle);

// A Slider's value; its minimum while the binding answers no address.
double bound_value(const SliderPayload& slider);

}  // namespace quorin
