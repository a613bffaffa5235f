/*
 * Ties the names used in a content file to the fields of a city description, so a layout can be
 * changed as data. The type is registered with the asset system, and DeclareFields pairs each name
 * with its member; no value is read or checked here. The defaults and the grid arithmetic stay in
 * the header.
 */
#include "content/city/CityDescription.h"

#include "engine/render/Material.h"

OC_REGISTER_ASSET(city::CityDescription)

namespace city {

// The strings are the keys content is written with, so renaming one means changing the content
// too. A new field has to be added here before content can set it.
void CityDescription::DeclareFields(oc::Fields<CityDescription>& f) {
    f.Add("blocksX", &CityDescription::blocksX);
    f.Add("blocksZ", &CityDescription::blocksZ);
    // Added to streetWidth this gives the grid's pitch: 40 + 12 = 52 m, so six blocks a side have
    // their centres from -130 to 130.
    f.Add("blockSize", &CityDescription::blockSize);
    f.Add("streetWidth", &CityDescription::streetWidth);
    f.Add("sidewalkWidth", &CityDescription::sidewalkWidth);
    f.Add("sidewalkHeight", &CityDescription::sidewalkHeight);
    f.Add("buildingsPerBlockMin", &CityDescription::buildingsPerBlockMin);
    f.Add("buildingsPerBlockMax", &CityDescription::buildingsPerBlockMax);
    f.Add("footprintMin", &CityDescription::footprintMin);
    f.Add("footprintMax", &CityDescription::footprintMax);
    f.Add("heightMin", &CityDescription::heightMin);
    f.Add("heightMax", &CityDescription::heightMax);
    f.Add("seed", &CityDescription::seed);
    f.Add("groundMaterial", &CityDescription::groundMaterial);
    f.Add("roadMaterial", &CityDescription::roadMaterial);
    f.Add("sidewalkMaterial", &CityDescription::sidewalkMaterial);
    f.Add("buildingMaterials", &CityDescription::buildingMaterials);
    f.Add("roadNodes", &CityDescription::roadNodes);
    f.Add("laneOffset", &CityDescription::laneOffset);
    f.Add("exitNodeSetback", &CityDescription::exitNodeSetback);
    f.Add("trafficTime", &CityDescription::trafficTime);
    f.Add("lampRedMaterial", &CityDescription::lampRedMaterial);
    f.Add("lampYellowMaterial", &CityDescription::lampYellowMaterial);
    f.Add("lampGreenMaterial", &CityDescription::lampGreenMaterial);
    f.Add("lampPoleMaterial", &CityDescription::lampPoleMaterial);
    f.Add("postCrossings", &CityDescription::postCrossings);
    f.Add("borderHeight", &CityDescription::borderHeight);
    f.Add("borderThickness", &CityDescription::borderThickness);
    f.Add("borderMaterial", &CityDescription::borderMaterial);
}

}  // namespace city
