#pragma once
// Draws the engine's UI (canvases in drawing order: images with colour and fill, rich-text
// labels) with Dear ImGui's draw lists. UI coordinates are screen pixels from the bottom-left;
// ImGui's run from the top-left.

#include <string>
#include <vector>

#include "engine/core/Math.h"

struct ImDrawList;
struct ImFont;

namespace oc {
class Engine;
class Graphic;
class Image;
class Label;
class Sprite;
}  // namespace oc

namespace overcity::client {

class UiPainter {
public:
    // fontFile: a TTF; false when it cannot be loaded (ImGui's own font is used then).
    bool Init(const std::string& fontFile);
    // Adds the icon font with the glyphs the engine's sprites name (before the first frame:
    // the font atlas is built then). False when the font cannot be loaded: icons draw nothing.
    bool LoadIcons(const std::string& iconFontFile, oc::Engine& engine);
    void Paint(oc::Engine& engine, ImDrawList& list, float screenHeight);

private:
    void PaintImage(const oc::Image& image, ImDrawList& list, float screenHeight);
    void PaintLabel(const oc::Label& label, ImDrawList& list, float screenHeight);
    void PaintGlyph(const std::string& glyph, const oc::Color& tint, const oc::Vec3& bottomLeft,
                    const oc::Vec3& topRight, ImDrawList& list, float screenHeight);
    void PaintShapes(const oc::Sprite& sprite, const oc::Color& tint, const oc::Vec3& bottomLeft,
                     const oc::Vec3& topRight, ImDrawList& list, float screenHeight);

    ImFont* font_ = nullptr;
    ImFont* icons_ = nullptr;
    std::vector<unsigned short> iconRanges_;  // pairs of code points, zero-terminated; ImGui keeps a pointer
    std::vector<oc::Graphic*> order_;
};

}  // namespace overcity::client
