#pragma once
// IDamageReceiver: anything that can be hurt (characters' health, vehicles). Implemented by
// components; weapons find it on the object they hit or on one of its parents.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "platform/character/DamageRecord.h"

namespace oc {

class IDamageReceiver {
public:
    virtual ~IDamageReceiver() = default;
    virtual void TakeDamage(const DamageRecord& damage) = 0;
    // Raised before a blow is applied, and after it was; null where the receiver does not
    // offer them.
    virtual Event<const DamageRecord&>* startReceiveDamageEvent() { return nullptr; }
    virtual Event<const DamageRecord&>* receiveDamageEvent() { return nullptr; }

    // The receiver on the object or its nearest parent that has one (inactive ones included,
    // since a blow may land on a part switched off for a frame); null when none.
    static IDamageReceiver* Find(Object& object) { return object.GetComponentInParent<IDamageReceiver>(true); }
    // The component behind a receiver (every receiver is one).
    static Component* AsComponent(IDamageReceiver* r) { return dynamic_cast<Component*>(r); }
};

}  // namespace oc
