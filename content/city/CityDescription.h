#pragma once
// The compact description a city is generated from: a grid of blocks separated by streets,
// buildings on each block, sidewalks around them, and the materials to draw them with.
// Distances are metres.

#include <vector>

#include "engine/assets/TypeRegistry.h"

namespace oc {
class Material;
}

namespace city {

class CityDescription : public oc::DataAsset {
    OC_ASSET(CityDescription)
public:
    int blocksX = 6, blocksZ = 6;
    float blockSize = 40;       // a block's side, sidewalks included
    float streetWidth = 12;     // kerb to kerb; two lanes
    float sidewalkWidth = 3;
    float sidewalkHeight = 0.15f;
    int buildingsPerBlockMin = 2, buildingsPerBlockMax = 4;
    float footprintMin = 8, footprintMax = 16;
    float heightMin = 10, heightMax = 60;
    unsigned seed = 7;          // the layout's own seed: the same city whatever the game's seed
    oc::Material* groundMaterial = nullptr;
    oc::Material* roadMaterial = nullptr;
    oc::Material* sidewalkMaterial = nullptr;
    std::vector<oc::Material*> buildingMaterials;
    // Traffic: nodes per street between two crossings (at least 2), the widest lane offset
    // from a street's centre line, the green time of each light phase, and the lamp colours.
    int roadNodes = 3;
    float laneOffset = 4.5f;
    // From a crossing's edge back to the road's exit node, which carries the lane's light: a
    // driver heeds the light from 7.5 m before that node until 7.5 m before the crossing's
    // centre, so the setback is what it has to stop in.
    float exitNodeSetback = 2;
    float trafficTime = 12;
    oc::Material* lampRedMaterial = nullptr;
    oc::Material* lampYellowMaterial = nullptr;
    oc::Material* lampGreenMaterial = nullptr;
    oc::Material* lampPoleMaterial = nullptr;
    // Four-way crossings (i along x, j along z) regulated by street light posts with stop
    // barriers instead of junction lights.
    std::vector<oc::Vec2> postCrossings;
    // The edge of the map: a wall tagged "Border" along each side of the ground, taller than
    // any building so that nobody glides over it, and than a tornado's highest throw (about
    // 500 m). Height 0 builds none.
    float borderHeight = 600;
    float borderThickness = 2;
    oc::Material* borderMaterial = nullptr;

    static void DeclareFields(oc::Fields<CityDescription>& f);

    // The pitch from one block to the next, and the centre of block (i, j); the city is
    // centred on the origin, so a street crossing lies at the origin when the counts are even.
    float pitch() const { return blockSize + streetWidth; }
    float BlockCentre(int index, int count) const { return (static_cast<float>(index) - (count - 1) * 0.5f) * pitch(); }
    // The centre line of the street before block index (index == count: after the last one).
    float StreetCentre(int index, int count) const { return BlockCentre(index, count) - pitch() * 0.5f; }
};

}  // namespace city
