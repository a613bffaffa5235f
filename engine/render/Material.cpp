/*
 * Reads a material's properties from three maps, one per value type, where a missing name gives a
 * default and adds no entry; also makes registered copies and works out the flat drawn colour.
 */
#include "engine/render/Material.h"

#include "engine/assets/Assets.h"

namespace oc {

Color Material::GetColor(std::string_view p) const {
    auto it = colors.find(std::string(p));
    return it == colors.end() ? Color{} : it->second;
}

Texture* Material::GetTexture(std::string_view p) const {
    auto it = textures.find(std::string(p));
    return it == textures.end() ? nullptr : it->second;
}

float Material::GetFloat(std::string_view p) const {
    auto it = floats.find(std::string(p));
    return it == floats.end() ? 0.0f : it->second;
}

bool Material::HasProperty(std::string_view p) const {
    // Counts keys, not values, so a texture set to null or a number set to 0 still counts as
    // present.
    const std::string k(p);
    return colors.count(k) || textures.count(k) || floats.count(k);
}

Material* Material::Copy(Assets& assets, std::string n) const {
    // The textures map holds pointers, so the copy shares its Texture objects with this material.
    auto m = std::make_unique<Material>(*this);
    m->name = n.empty() ? name + " (Instance)" : std::move(n);
    m->labels.clear();
    return static_cast<Material*>(assets.AddAsset(std::move(m)));
}

OC_REGISTER_ASSET(Material)

Color Material::drawnColor() const {
    Color c = color();
    // Multiplied per channel, alpha included: red 0.5 with a map red of 0.5 gives 0.25.
    if (const Texture* map = mainTexture()) c = {c.r * map->color.r, c.g * map->color.g, c.b * map->color.b, c.a * map->color.a};
    return c;
}

}  // namespace oc
