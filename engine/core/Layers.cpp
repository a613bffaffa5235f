/*
 * Maps layer names to bit positions and back, and keeps a list of distinct tags. Lookups scan in
 * order and compare exactly, so if two layers share a name the lower number wins.
 */
#include "engine/core/Layers.h"

#include <algorithm>

namespace oc {

Layers::Layers() {
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    tags_ = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"};
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layers_[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? layers_[layer] : none;
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layers_[layer] = std::move(name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t m = 0;
    // With the default names, "Water" (4) and "UI" (5) give 16 + 32 = 48.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

std::uint32_t Layers::GetMask(const std::vector<std::string>& names) const {
    std::uint32_t m = 0;
    for (const auto& n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

bool Layers::IsTag(std::string_view tag) const { return std::find(tags_.begin(), tags_.end(), tag) != tags_.end(); }

void Layers::AddTag(std::string tag) {
    // Adding a known tag again changes nothing.
    if (!IsTag(tag)) tags_.push_back(std::move(tag));
}

}  // namespace oc
