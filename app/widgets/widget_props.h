// app/widgets/widget_props.h: the records in which the widgets keep their
// arguments between a rebuild and the events that follow it. Each widget opens
// a View whose state record is one of these, writes its arguments into it on
// every call, and makes its closures capture the record, not the arguments.
// Only the drop-down's `open` is state in its own right: false when the record
// is made, kept from one rebuild to the next.
#pragma once
#include <cstdint>

#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace app {

struct NoticeProps {
    quorin::Str text;
    bool warning = false;
};

struct DropdownProps {
    bool open = false;
    quorin::Array<quorin::Str> labels;
    int64_t selected = -1;  // may lie outside the labels: then none is selected
    double width = 0;       // of the face, points
    quorin::Closure<void(int64_t)> onChange;
};

struct IconButtonProps {
    int32_t icon = 0;  // an index into the toolkit's built-in icons
    quorin::Str tooltipText;
    quorin::Closure<void()> action;
};

struct ToolButtonProps {
    int32_t toolDrawing = 0;  // a ToolDrawing code
    quorin::Str tooltipText;
    bool primary = false;
    quorin::Closure<void()> action;
};

struct NumberFieldProps {
    quorin::Str label;
    quorin::Str unit;
    FieldPlace<quorin::Str> place;
    bool optional = false;
};

struct CellFieldProps {
    FieldPlace<quorin::Str> place;
    double width = 0;  // points
    bool numeric = false;
    bool optional = false;
};

struct TabButtonProps {
    quorin::Str label;
    bool selected = false;
    quorin::Closure<void()> action;
};

// One column of a table: its header's text and the width its cells share.
struct Column {
    quorin::Str heading;
    double width = 0;  // points
};

}  // namespace app
