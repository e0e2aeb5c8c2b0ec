// A method of a behaviour that may be called later by name.
//
// Delayed calls are scheduled and cancelled by the method's name, so that a cancel reaches every
// pending call of that method whoever scheduled it; but the name is never typed twice: BB_METHOD(TouchON)
// inside a member of BoxSpawnManager makes the pair "TouchON" and &BoxSpawnManager::TouchON, so a misspelt
// name fails to compile.
#pragma once

#include <cstring>
#include <type_traits>

namespace bb {

class Behaviour;

struct Invokable {
    const char* name = nullptr; // a string literal: compared by content, never freed
    void (*call)(Behaviour*) = nullptr;

    bool SameName(const char* other) const { return other && name && std::strcmp(name, other) == 0; }
};

namespace detail {
template <typename T> struct MemberClass;
template <typename C> struct MemberClass<void (C::*)()> { using type = C; };

template <auto Method> void CallMember(Behaviour* b) {
    using C = typename MemberClass<decltype(Method)>::type;
    (static_cast<C*>(b)->*Method)();
}
} // namespace detail

template <auto Method> constexpr Invokable MakeInvokable(const char* name) {
    return Invokable{name, &detail::CallMember<Method>};
}

} // namespace bb

/// Inside a member function: the invokable for method Name of this class.
#define BB_METHOD(Name) ::bb::MakeInvokable<&std::remove_pointer_t<decltype(this)>::Name>(#Name)
/// Outside the class: the invokable for Class::Name.
#define BB_METHOD_OF(Class, Name) ::bb::MakeInvokable<&Class::Name>(#Name)
