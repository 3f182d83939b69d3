// app/widgets/field_place.cpp: the region-corner place; the other places are
// templates in the header.
#include "app/widgets/field_place.h"

namespace app {

FieldPlace<quorin::Str> corner_place(DocumentPlace document, int64_t region, int64_t corner,
                                     quorin::Str Point::*coordinate)
{
    return quorin::make_closure<quorin::Str&()>(
        [document = std::move(document), region, corner, coordinate]() -> quorin::Str& {
            Region* r = own_item(document().regions, region);
            Point* p = r != nullptr ? own_item(r->points, corner) : nullptr;
            return p != nullptr ? p->*coordinate : stale_field<quorin::Str>();
        });
}

}  // namespace app
