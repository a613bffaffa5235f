#pragma once
// A texture as content names it: an image file under content/ and its pixel size, and what
// the picture amounts to for a renderer that draws flat colours: its overall colour and an
// optional pattern of stripes in a second colour. A material's colour is multiplied by the
// colour of its "_BaseMap". Headless runs only keep the description.

#include "engine/assets/TypeRegistry.h"

namespace oc {

class Texture : public DataAsset {
    OC_ASSET(Texture)
public:
    std::string file;  // relative to the content folder; may be empty for a described picture
    int width = 0, height = 0;
    Color color{1, 1, 1, 1};
    Color stripeColor{1, 1, 1, 1};
    float stripes = 0;  // stripes per metre across the surface; 0: plain
    static void DeclareFields(Fields<Texture>& f) {
        f.Add("file", &Texture::file);
        f.Add("width", &Texture::width);
        f.Add("height", &Texture::height);
        f.Add("color", &Texture::color);
        f.Add("stripeColor", &Texture::stripeColor);
        f.Add("stripes", &Texture::stripes);
    }
};

}  // namespace oc
