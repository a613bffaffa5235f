#pragma once
// A material: a shader name plus named colour, texture and number properties ("_BaseColor",
// "_BaseMap", ...). Materials are shared assets; code that wants a variant copies one.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Texture.h"

namespace oc {

class Assets;

class Material : public DataAsset {
    OC_ASSET(Material)
public:
    static constexpr const char* kBaseColor = "_BaseColor";
    static constexpr const char* kBaseMap = "_BaseMap";

    std::string shader = "Lit";
    std::map<std::string, Color> colors;
    std::map<std::string, Texture*> textures;
    std::map<std::string, float> floats;

    // An unset colour reads white, an unset texture null, an unset number 0.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& c) { colors[std::string(property)] = c; }
    Texture* GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, Texture* t) { textures[std::string(property)] = t; }
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float v) { floats[std::string(property)] = v; }
    bool HasProperty(std::string_view property) const;

    Color color() const { return GetColor(kBaseColor); }
    void SetColor(const Color& c) { SetColor(kBaseColor, c); }
    Texture* mainTexture() const { return GetTexture(kBaseMap); }
    // What a renderer of flat colours shows: the colour times the colour of the base map (its
    // stripes are the base map's).
    Color drawnColor() const;
    void SetMainTexture(Texture* t) { SetTexture(kBaseMap, t); }

    // A copy with every property, named name (default: this name + " (Instance)"), owned by
    // the asset registry for the life of the engine.
    Material* Copy(Assets& assets, std::string name = {}) const;

    static void DeclareFields(Fields<Material>& f) {
        f.Add("shader", &Material::shader);
        f.Add("colors", &Material::colors);
        f.Add("textures", &Material::textures);
        f.Add("floats", &Material::floats);
    }
};

}  // namespace oc
