// quorin-runtime/ui/edit/key_delivery_pending.cpp: stand-ins for the two
// answers of key_delivery.h until the keyboard routing and the drawn menus
// exist. TODO: remove this file when those define them; until then nothing
// takes text that no field inserts, which only matters once keys are routed.
#include "quorin-runtime/ui/edit/key_delivery.h"

namespace quorin {

bool deliver_key_text(HostState&, const Str&)
{
    return false;
}

bool menu_navigation_key(HostState&, std::string_view, uint32_t)
{
    return false;
}

}  // namespace quorin
