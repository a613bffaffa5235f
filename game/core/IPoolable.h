#pragma once
// A component that Marlin::ObjectPool can recycle. The pool keys copies by Identifier and
// keeps its statistics on the template it is handed.

#include <string>

namespace oc {
class Object;
}

namespace Marlin {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // A new copy of this template, created and active.
    virtual IPoolable* CreatePoolObject() = 0;
    // The pool key: copies of one template share it.
    virtual std::string Identifier() const = 0;
    // Copies created so far.
    virtual int ActiveAmount() const = 0;
    virtual void SetActiveAmount(int value) = 0;
    virtual int LRUIndex() const = 0;
    virtual void SetLRUIndex(int value) = 0;
    // What LRUIndex is set back to when the simultaneous-use record grows.
    virtual int LRUReset() const = 0;
    // The most copies that were out of the pool at once.
    virtual int LRSimultaneousActive() const = 0;
    virtual void SetLRSimultaneousActive(int value) = 0;
    // The scene object of this poolable.
    virtual oc::Object* PoolObject() = 0;
};

}  // namespace Marlin
