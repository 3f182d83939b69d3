// quorin-runtime/ui/builtins/facade.h: the view builtins as C++ application code
// calls them. Each wrapper takes a C++ callable where the builtin takes a
// closure, wraps it with make_closure and calls the builtin; nothing else
// happens here. A place is a callable that answers a reference to one value of
// the application's state (`[&s]() -> Str& { return s.name; }`, or a typed
// closure of that form); the toolkit reads and writes the value through it.
//
// The wrappers carry the builtins' names: a closure argument picks the builtin
// itself, any other callable the wrapper.
#pragma once
#include <concepts>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/builtins/modifier_builtins.h"
#include "quorin-runtime/ui/builtins/view_builtins.h"

namespace quorin {

// A callable that answers a T& each time it is called.
template <class F, class T>
concept PlaceOf = std::invocable<F&> && std::same_as<std::invoke_result_t<F&>, T&>;

// A callable that answers a reference to a value of any (non-const) type.
template <class F>
concept AnyPlace = std::invocable<F&> && std::is_lvalue_reference_v<std::invoke_result_t<F&>> &&
                   !std::is_const_v<std::remove_reference_t<std::invoke_result_t<F&>>>;

// The binding of a place: a closure that answers the value's address.
template <class T, PlaceOf<T> F> Closure<T*()> place_binding(F place)
{
    return make_closure<T*()>([place = std::move(place)]() mutable -> T* { return &place(); });
}

// ---- Containers ----

// The selected value's type must be the type of the options' tags.
template <AnyPlace F> void Picker(F selection)
{
    Picker(make_closure<void*()>(
        [place = std::move(selection)]() mutable -> void* { return &place(); }));
}

// Opens a View and answers its state record of type T and whether it is new. A
// new record is default-constructed here before it is answered.
template <class T> std::pair<T*, bool> View(uint64_t salt, uint64_t key)
{
    bool is_new = false;
    T* state = static_cast<T*>(View(salt, descriptor_of<T>(), key, is_new));
    if (is_new)
        new (state) T{};  // over zero bytes, which hold nothing
    return {state, is_new};
}

// ---- Leaves ----

template <std::invocable F> void Button(const Str& label, F action)
{
    Button(label, make_closure<void()>(std::move(action)));
}

template <PlaceOf<Str> F> void TextField(const Str& label, F text)
{
    TextField(label, place_binding<Str>(std::move(text)));
}

template <PlaceOf<bool> F> void Toggle(const Str& label, F flag)
{
    Toggle(label, place_binding<bool>(std::move(flag)));
}

template <PlaceOf<double> F> void Slider(F value, double minimum, double maximum, double step)
{
    Slider(place_binding<double>(std::move(value)), minimum, maximum, step, Closure<void()>{});
}

template <PlaceOf<double> F, std::invocable G>
void Slider(F value, double minimum, double maximum, double step, G changed)
{
    Slider(place_binding<double>(std::move(value)), minimum, maximum, step,
           make_closure<void()>(std::move(changed)));
}

template <std::invocable<double, double> F>
void Canvas(F draw, bool cache = false, uint64_t cache_key = 0)
{
    Canvas(make_closure<void(double, double)>(std::move(draw)), cache, cache_key);
}

template <std::invocable F>
void MenuItem(const Str& label, const Str& shortcut, bool checked, F action)
{
    MenuItem(label, shortcut, checked, make_closure<void()>(std::move(action)));
}

// ---- Detached nodes ----

template <PlaceOf<bool> F> bool Popover(F presented, int32_t placement)
{
    return Popover(place_binding<bool>(std::move(presented)), placement);
}

template <PlaceOf<bool> F> bool Window(const Str& title, F open, double width, double height)
{
    return Window(title, place_binding<bool>(std::move(open)), width, height);
}

// ---- Modifiers and handlers ----

// A copy of the value, with T's own copy and equality.
template <class T> void tag(const T& value)
{
    tag(&value, descriptor_of<T>());
}

template <std::invocable F> void onTap(F action)
{
    onTap(make_closure<void()>(std::move(action)));
}

template <std::invocable F> void onAppear(F action)
{
    onAppear(make_closure<void()>(std::move(action)));
}

template <std::invocable<const Str&> F> void onKey(F action)
{
    onKey(make_closure<void(const Str&)>(std::move(action)));
}

template <std::invocable<const PointerEvent&> F> void onPointer(F action)
{
    onPointer(make_closure<void(const PointerEvent&)>(std::move(action)));
}

template <std::invocable<double, double> F> void onSizeChange(F action)
{
    onSizeChange(make_closure<void(double, double)>(std::move(action)));
}

template <std::invocable<double, double> F> void onScroll(F action)
{
    onScroll(make_closure<void(double, double)>(std::move(action)));
}

template <std::invocable<const Str&> F> void onOpenFile(F action)
{
    onOpenFile(make_closure<void(const Str&)>(std::move(action)));
}

template <std::invocable F> void onCloseRequest(F action)
{
    onCloseRequest(make_closure<void()>(std::move(action)));
}

}  // namespace quorin
