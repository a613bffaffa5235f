#pragma once
// A palette that the colour randomiser of pedestrians picks from (data asset).

#include <vector>

#include "engine/assets/TypeRegistry.h"

class CustomColorOptions : public oc::DataAsset {
    OC_ASSET(CustomColorOptions)
public:
    std::vector<oc::Color> colors;

    static void DeclareFields(oc::Fields<CustomColorOptions>& f) { f.Add("colors", &CustomColorOptions::colors); }
};
