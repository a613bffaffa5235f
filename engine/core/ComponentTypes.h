#pragma once
// Type look-ups of components without dynamic_cast on the hot path. Every component gets a
// small dense id for its most-derived class when it is attached to an object; for each class
// T that code asks for (GetComponent<T>, FindObjectsOfType<T>), a table indexed by that id
// remembers whether a component of that class is a T and where its T part sits. The first
// look-up of a (class, T) pair asks dynamic_cast once; every later one is an array read, so
// results are exactly those of dynamic_cast, interfaces and ambiguous bases included.
// Main thread only, like the handle table.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <type_traits>
#include <vector>

namespace oc {

class Component;

class ComponentTypes {
public:
    // The id of a most-derived class (dense, from 0, stable for the life of the process).
    static std::uint32_t IdOf(const std::type_info& type);
    static std::uint32_t count();

    // c as a T, or null; c's type id must be set (it is once c is attached).
    template <class T>
    static T* Cast(Component* c);

private:
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min() + 1;
    template <class T>
    static T* Slow(Component* c, std::vector<std::ptrdiff_t>& table, std::uint32_t id);
    // Constant-initialised per T, so Cast reads it without a guard check or a call.
    template <class T>
    static inline constinit std::vector<std::ptrdiff_t> table_{};
};

}  // namespace oc
