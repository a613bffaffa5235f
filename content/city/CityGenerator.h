#pragma once
// Builds a city from its description when it is created: the ground, the streets, raised
// sidewalks around every block, climbable buildings, a marker at every junction with a road
// node on each approach lane, the sidewalk waypoint network pedestrians walk, and the
// navigation surface (buildings cut out). Everything goes under this object, so the scene
// holds one line for the whole city.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace city {

class CityDescription;

class CityGenerator : public oc::Component {
    OC_COMPONENT(CityGenerator)
public:
    CityDescription* description = nullptr;

    static void DeclareFields(oc::Fields<CityGenerator>& f);
    void OnCreate() override;

    int buildingCount() const { return buildings_; }
    int junctionCount() const { return junctions_; }

private:
    void Build(const CityDescription& d);
    int buildings_ = 0, junctions_ = 0;
};

}  // namespace city
