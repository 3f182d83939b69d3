// quorin-runtime/ui/app/bound_values.cpp: reading through the controls' bindings.
#include "quorin-runtime/ui/app/bound_values.h"

#include <variant>

namespace quorin {

bool bound_flag(const ViewNode& toggle)
{
    const auto* payload = std::get_if<TogglePayload>(&toggle.payload);
    if (payload == nullptr || !payload->flag)
        return false;
    const bool* flag = payload->flag();
    return flag != nullptr && *flag;
}

double bound_value(const SliderPayload& slider)
{
    const double* value = slider.value ? slider.value() : nullptr;
    return value != nullptr ? *value : slider.minimum;
}

}  // namespace quorin
