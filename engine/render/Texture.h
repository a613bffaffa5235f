#pragma once
// A texture as content names it: an image file under content/ and its pixel size. The window
// client loads the pixels; headless runs only keep the description.

#include "engine/assets/TypeRegistry.h"

namespace oc {

class Texture : public DataAsset {
    OC_ASSET(Texture)
public:
    std::string file;  // relative to the content folder
    int width = 0, height = 0;
    static void DeclareFields(Fields<Texture>& f) {
        f.Add("file", &Texture::file);
        f.Add("width", &Texture::width);
        f.Add("height", &Texture::height);
    }
};

}  // namespace oc
