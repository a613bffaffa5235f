#pragma once
// Something the player's aim can lock on to (enemies, pedestrians, vehicles): the point to
// aim at. Implemented by a component on the target's object or below its root.

namespace oc {
class Transform;
}

class ITargetable {
public:
    virtual ~ITargetable() = default;
    // The transform to aim at and to hang the lock-on marker under; never null.
    virtual oc::Transform* LockOnPoint() = 0;
};
