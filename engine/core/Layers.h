#pragma once
// Named layers (0..31) and tags. The names are data (content/project.json); these are the
// built-in defaults.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace oc {

class Layers {
public:
    Layers();
    // -1 when no layer has this name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // Mask with the bits of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    std::uint32_t GetMask(const std::vector<std::string>& names) const;

    bool IsTag(std::string_view tag) const;
    void AddTag(std::string tag);
    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::array<std::string, 32> layers_;
    std::vector<std::string> tags_;
};

}  // namespace oc
