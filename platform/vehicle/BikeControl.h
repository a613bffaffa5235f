#pragma once
// BikeControl: the vehicle package's bike: the driving model, and a body that leans into the
// turns.

#include "engine/assets/TypeRegistry.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace oc {

class BikeControl : public VehiclePhysics {
    OC_COMPONENT(BikeControl)
public:
    Ref<Object> leanBody;   // the visible frame that leans; nothing leans when not set
    float maxLean = 25;     // degrees at full steering and speed

    static void DeclareFields(Fields<BikeControl>& f) {
        f.AddBase<VehiclePhysics>();
        f.Add("leanBody", &BikeControl::leanBody);
        f.Add("maxLean", &BikeControl::maxLean);
    }

protected:
    void OnDriven(float dt) override;

private:
    float lean_ = 0;
};

}  // namespace oc
