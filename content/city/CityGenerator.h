#pragma once
// Builds a city from its description when it is created: the ground, the streets, raised
// sidewalks around every block, climbable buildings, the road network with its junction
// lights, the sidewalk waypoint network pedestrians walk, and the navigation surface
// (buildings cut out). Everything goes under this object, so the scene holds one line for the
// whole city. Walls tagged "Border" stand on the last metres of the ground on every side.
//
// The road network (City/Roads, City/Junctions):
// - Junction<i>_<j> stands at the centre of each street crossing (i along x, j along z) and
//   carries a WaysControl. Its exits are, in this order and when they exist, the roads to the
//   north (+z), east (+x), south and west: way1, way2, ... Every road is two-way (wayNMode 1).
// - Road RoadX<i>_<j> runs along the street at crossing column i from Junction<i>_<j> to
//   Junction<i>_<j+1>; RoadZ<j>_<i> along the street at crossing row j from Junction<i>_<j> to
//   Junction<i+1>_<j>. Its roadNodes nodes lie on the street's centre line, from
//   exitNodeSetback metres outside one crossing to as far outside the next, each facing toward
//   the higher crossing, named "1" to "n" from the lower crossing: node "1"'s previousNode is
//   the lower junction, node "n"'s nextNode the higher one. So the exit toward +x / +z is always a node "1" (followed along
//   nextNode links, the Right side) and the exit toward -x / -z a node "n" (followed along
//   previousNode links, the Left side). Each node has widthDistance = laneOffset, mode
//   "TwoWay", and a 2 × 1 × 2 trigger box on the "RoadNode" layer for the spawner.
// - Crossings with three or four exits run lights in two phases, north-south and east-west
//   (trafficNumbers bit k-1 = exit k), green for trafficTime seconds each, neighbours starting on
//   different phases. Beside each of their exits, on the kerb at the right of the traffic that
//   drives toward the crossing, a post Light<k> carries a TrafficLight with red, yellow and
//   green bulbs that show the exit's state. Corners (two exits) have no lights.
// - The four-way crossings listed in postCrossings run no junction lights: StreetLights under
//   the junction carries a TrafficLights2 with four posts PostN/S/E/W on the kerb corners, each a
//   GenTrafficLight whose StopCollider spans the lanes entering from its side at the
//   crossing's edge (a trigger on the "TrafficStop" layer, which only the drivers' rays see).

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

class Node;
class WaysControl;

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
    void BuildBorders(const CityDescription& d, float groundX, float groundZ);
    void BuildTraffic(const CityDescription& d);
    void BuildLamp(const CityDescription& d, WaysControl& junction, Node& exit, int index);
    void BuildPosts(const CityDescription& d, WaysControl& junction);
    static constexpr float kBarrierMargin = 1.2f;  // past the widest lane offset: a car's half-width and some
    int buildings_ = 0, junctions_ = 0;
};

}  // namespace city
