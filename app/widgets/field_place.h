// app/widgets/field_place.h: how an input is bound to the one field it edits. A
// place is the runtime's typed closure answering a reference to the field; the
// toolkit's text fields, toggles, pickers and popovers read and write the field
// through it. Places are made anew on every rebuild, with that rebuild's indices.
//
// Three kinds: record places, which the shell hands in (the document, the
// picture state); field places, an inner place and one member of the record it
// answers; and item places, the document place, a list of it, an index (two for
// a region's corner) and one member of the element. An item place, on every call
// (reads included), calls the document place, checks the index against the
// list's current length and makes the list the document's own before it answers
// the field: a list shared with an undo step or the committed copy is copied
// first, so that a write never lands in those.
//
// A stale item place (its row was removed after the rebuild that made it, and a
// field still commits through it) never addresses memory outside the list and
// never ends the program: it answers a scratch field of the thread's own, emptied
// before each answer, so a read sees an empty value and a write goes nowhere.
#pragma once
#include <cstdint>
#include <utility>

#include "app/doc/document.h"
#include "app/state/picture_state.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace app {

template <class T> using FieldPlace = quorin::Closure<T&()>;
using DocumentPlace = FieldPlace<Document>;
using PicturePlace = FieldPlace<PictureState>;

// The thread's scratch field of type T, emptied (a default T) on every call.
template <class T> T& stale_field()
{
    thread_local T scratch;
    scratch = T{};
    return scratch;
}

// The element at `index` of a list that is made the caller's own first (copied
// when another holder shares it); null when the index is outside the list.
template <class Item> Item* own_item(quorin::Array<Item>& list, int64_t index)
{
    if (index < 0 || index >= list.size())
        return nullptr;
    return list.mutable_data() + index;
}

// The member `field` of the record that `inner` answers.
template <class R, class T> FieldPlace<T> field_place(FieldPlace<R> inner, T R::*field)
{
    return quorin::make_closure<T&()>(
        [inner = std::move(inner), field]() -> T& { return inner().*field; });
}

// The member `field` of the element `index` of the document's list `list`
// (`&Document::soils`, `&Document::table`, ...).
template <class Item, class T>
FieldPlace<T> item_place(DocumentPlace document, quorin::Array<Item> Document::*list, int64_t index,
                         T Item::*field)
{
    return quorin::make_closure<T&()>([document = std::move(document), list, index, field]() -> T& {
        Item* item = own_item(document().*list, index);
        return item != nullptr ? item->*field : stale_field<T>();
    });
}

// A coordinate (`&Point::x` or `&Point::y`) of corner `corner` of the region at
// position `region`: the regions are made the document's own, then that
// region's points.
FieldPlace<quorin::Str> corner_place(DocumentPlace document, int64_t region, int64_t corner,
                                     quorin::Str Point::*coordinate);

}  // namespace app
