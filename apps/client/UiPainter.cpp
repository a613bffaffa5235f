/*
 * Turns the engine's UI graphics into ImGui draw commands, rebuilt from the current state at each
 * Paint call. Init and LoadIcons add the fonts once, before the first ImGui frame. Paint then
 * collects the graphics in drawing order and sends images to PaintImage and labels to PaintLabel.
 * An image whose sprite holds shapes or a glyph goes on to PaintShapes and PaintGlyph, while
 * others become plain quads or radial fans. The engine's y axis points up and ImGui's points down,
 * so positions are flipped with the screen height on the way out.
 */
#include "apps/client/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <imgui.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace overcity::client {

namespace {

// Adding half before the cut to int rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The
// clamp keeps an out-of-range channel from spilling into its neighbours in the packed colour.
ImU32 ToColor(const oc::Color& c) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// One run of text with the style the markup gave it.
struct Run {
    std::string text;
    oc::Color color;
    // In the label's own units; PaintLabel multiplies it by the canvas scale.
    float size;
    int sprite = -1;  // <sprite=N>: an inline icon instead of text
};

// Understands <color=#RRGGBB[AA]>, </color>, <size=N%>, <size=N>, </size>, <sprite=N>; other
// tags are dropped.
std::vector<Run> ParseRichText(const std::string& text, const oc::Color& baseColor, float baseSize) {
    std::vector<Run> runs;
    // Both stacks start with the label's own style, and the closing tags below pop only while more
    // than one entry is left, so back() is valid even with surplus closing tags.
    std::vector<oc::Color> colors{baseColor};
    std::vector<float> sizes{baseSize};
    std::string current;
    // Ends the run under the style in force so far. It has to run before a tag changes a stack, or
    // the text already read would take the new style.
    auto flush = [&] {
        if (!current.empty()) runs.push_back({current, colors.back(), sizes.back()});
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            // A '<' with no '>' after it is no tag and is kept as ordinary text.
            const auto close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                i = close + 1;
                flush();
                unsigned hex = 0;
                if (tag.rfind("color=#", 0) == 0 && std::sscanf(tag.c_str() + 7, "%x", &hex) == 1) {
                    // Eight digits make the tag 7 + 8 = 15 characters long, and then the low byte
                    // is the alpha; six digits make it 13.
                    oc::Color c = tag.size() >= 15 ? oc::Color::FromHex(hex >> 8, (hex & 0xFF) / 255.0f) : oc::Color::FromHex(hex);
                    // The label's own alpha still applies, so coloured words fade together with
                    // the rest.
                    c.a *= baseColor.a;
                    colors.push_back(c);
                } else if (tag == "/color" && colors.size() > 1) {
                    colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    const float v = std::strtof(tag.c_str() + 5, nullptr);
                    // A percentage refers to the label's base size, not to the enclosing tag: 50%
                    // of a base of 40 is 20, even inside another size tag.
                    sizes.push_back(tag.back() == '%' ? baseSize * v / 100.0f : v);
                } else if (tag == "/size" && sizes.size() > 1) {
                    sizes.pop_back();
                } else if (tag.rfind("sprite=", 0) == 0) {
                    runs.push_back({"", colors.back(), sizes.back(), std::atoi(tag.c_str() + 7)});
                }
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

// "e5d8" → 0xE5D8; 0 for none or text that is no code point of the 16-bit range the font uses.
unsigned GlyphCodePoint(const std::string& glyph) {
    if (glyph.empty()) return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(glyph.c_str(), &end, 16);
    // The whole string has to be hexadecimal: end must have reached the terminator, so "e5d8x"
    // gives 0.
    return (end && *end == 0 && v > 0 && v <= 0xFFFF) ? static_cast<unsigned>(v) : 0;
}

}  // namespace

bool UiPainter::Init(const std::string& fontFile) {
    ImGuiIO& io = ImGui::GetIO();
    font_ = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), 64.0f);
    if (!font_) font_ = io.Fonts->AddFontDefault();
    return font_ != nullptr;
}

bool UiPainter::LoadIcons(const std::string& iconFontFile, oc::Engine& engine) {
    // Only the glyphs the content names: the whole font at this size would be a huge atlas.
    std::vector<unsigned> points;
    for (const oc::Sprite* s : engine.assets().AssetsOfType<oc::Sprite>())
        if (const unsigned cp = GlyphCodePoint(s->glyph); cp != 0) points.push_back(cp);
    // Several sprites may name the same glyph; sorting brings equal points together so that unique
    // can drop the repeats.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // With no glyph named there is nothing to load, which counts as success; icons_ stays null and
    // PaintGlyph draws nothing.
    if (points.empty()) return true;
    iconRanges_.clear();
    // A single glyph is a range that starts and ends at the same point: e5d8 alone gives {e5d8,
    // e5d8, 0}. The vector must not change after the font is added until the atlas is built.
    for (unsigned cp : points) iconRanges_.insert(iconRanges_.end(), {static_cast<unsigned short>(cp), static_cast<unsigned short>(cp)});
    iconRanges_.push_back(0);
    // Opening the file first turns a missing font into a plain false before ImGui is asked to load
    // it.
    if (std::FILE* f = std::fopen(iconFontFile.c_str(), "rb")) std::fclose(f);
    else return false;
    icons_ = ImGui::GetIO().Fonts->AddFontFromFileTTF(iconFontFile.c_str(), 96.0f, nullptr, iconRanges_.data());
    return icons_ != nullptr;
}

void UiPainter::Paint(oc::Engine& engine, ImDrawList& list, float screenHeight) {
    auto* ui = engine.system<oc::UISystem>();
    if (!ui) return;
    ui->CollectDrawOrder(order_);
    for (oc::Graphic* g : order_) {
        if (auto* image = dynamic_cast<oc::Image*>(g)) PaintImage(*image, list, screenHeight);
        else if (auto* label = dynamic_cast<oc::Label*>(g)) PaintLabel(*label, list, screenHeight);
    }
}

// Draws a sprite's shapes and glyph if it has them, otherwise a flat quad cut down to the fill
// amount, or a fan for a partial radial fill.
void UiPainter::PaintImage(const oc::Image& image, ImDrawList& list, float h) {
    const auto* rect = image.GetComponent<oc::RectTransform>();
    if (!rect) return;
    oc::Vec3 c[4];  // bottom-left, top-left, top-right, bottom-right
    rect->GetWorldCorners(c);
    const ImU32 color = ToColor(image.EffectiveColor());
    if ((color >> IM_COL32_A_SHIFT) == 0) return;
    auto P = [h](const oc::Vec3& v) { return ImVec2(v.x, h - v.y); };
    // Shapes go first so that the glyph lies on top. The fill amount plays no part for these
    // sprites.
    if (image.sprite && (!image.sprite->shapes.empty() || !image.sprite->glyph.empty())) {
        PaintShapes(*image.sprite, image.EffectiveColor(), c[0], c[2], list, h);
        PaintGlyph(image.sprite->glyph, image.EffectiveColor(), c[0], c[2], list, h);
        return;
    }
    // The fill amount counts only for the Filled type; other types are drawn whole.
    float fill = image.type == oc::Image::Type::Filled ? std::clamp(image.fillAmount(), 0.0f, 1.0f) : 1.0f;
    if (fill <= 0) return;
    using FM = oc::Image::FillMethod;
    // A full radial fill also takes this path, so at 1 it covers the whole rectangle.
    if (fill >= 1 || image.fillMethod == FM::Horizontal || image.fillMethod == FM::Vertical) {
        oc::Vec3 bl = c[0], tl = c[1], tr = c[2], br = c[3];
        if (image.fillMethod == FM::Horizontal && fill < 1) {
            // Origin 0 holds the left edge and pulls in the right one, otherwise the reverse. A
            // fill of 0.25 on an image 200 wide leaves 50.
            if (image.fillOrigin == 0) tr = tl + (tr - tl) * fill, br = bl + (br - bl) * fill;
            else tl = tr + (tl - tr) * fill, bl = br + (bl - br) * fill;
        } else if (image.fillMethod == FM::Vertical && fill < 1) {
            if (image.fillOrigin == 0) tl = bl + (tl - bl) * fill, tr = br + (tr - br) * fill;
            else bl = tl + (bl - tl) * fill, br = tr + (br - tr) * fill;
        }
        list.AddQuadFilled(P(bl), P(tl), P(tr), P(br), color);
        return;
    }
    // Radial fills: a fan from the centre, clockwise from the top.
    const oc::Vec3 centre = (c[0] + c[2]) * 0.5f;
    // The half sizes serve as radii below, so a partial radial fill follows the ellipse inside the
    // rectangle and leaves its corners empty.
    const oc::Vec3 half = (c[2] - c[0]) * 0.5f;
    // Segments shrink with the arc, which keeps the edge about equally smooth: half a fill takes
    // 24, and a sliver still gets 3.
    const int segments = std::max(3, static_cast<int>(48 * fill));
    // The method sets the full arc and fill the part of it: Radial180 at 0.5 spans a quarter turn.
    const float span = 6.2831853f * fill * (image.fillMethod == FM::Radial180 ? 0.5f : image.fillMethod == FM::Radial90 ? 0.25f : 1.0f);
    std::vector<ImVec2> pts{P(centre)};
    for (int i = 0; i <= segments; ++i) {
        const float a = span * static_cast<float>(i) / segments * (image.fillClockwise ? 1.0f : -1.0f);
        // Sine for x and cosine for y put angle 0 at the top, with growing angles running
        // clockwise.
        pts.push_back(P(centre + oc::Vec3(std::sin(a) * half.x, std::cos(a) * half.y, 0)));
    }
    // Separate triangles around the centre also work for arcs over half a turn, where the outline
    // is no longer convex.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) list.AddTriangleFilled(pts[0], pts[i], pts[i + 1], color);
}

// A drawn sprite's shapes over the rectangle from bottom-left bl to top-right tr (an upright
// rectangle: the UI does not rotate images), each tinted by the image's colour.
void UiPainter::PaintShapes(const oc::Sprite& sprite, const oc::Color& tint, const oc::Vec3& bl, const oc::Vec3& tr,
                            ImDrawList& list, float h) {
    const float w = tr.x - bl.x, ht = tr.y - bl.y;
    for (const oc::SpriteShape& s : sprite.shapes) {
        const oc::Color c{s.color.r * tint.r, s.color.g * tint.g, s.color.b * tint.b, s.color.a * tint.a};
        const ImU32 color = ToColor(c);
        // rect holds left, bottom, width and height as fractions of the image. For (0.25, 0.25,
        // 0.5, 0.5) over 100 by 100 pixels at the origin, with h = 720, a is (25, 645) and b is
        // (75, 695): top-left and bottom-right in ImGui's terms.
        const ImVec2 a(bl.x + s.rect.x * w, h - (bl.y + (s.rect.y + s.rect.w) * ht));
        const ImVec2 b(bl.x + (s.rect.x + s.rect.z) * w, h - (bl.y + s.rect.y * ht));
        if (s.kind == oc::SpriteShape::Kind::Ellipse) {
            const ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            const float rx = (b.x - a.x) * 0.5f, ry = (b.y - a.y) * 0.5f;
            constexpr int kSegments = 24;
            std::vector<ImVec2> pts;
            for (int i = 0; i < kSegments; ++i) {
                const float t = 6.2831853f * static_cast<float>(i) / kSegments;
                pts.emplace_back(centre.x + std::cos(t) * rx, centre.y + std::sin(t) * ry);
            }
            list.AddConvexPolyFilled(pts.data(), kSegments, color);
        } else {
            list.AddRectFilled(a, b, color);
        }
    }
}

// The icon centred in the rectangle, as large as its shorter side allows.
void UiPainter::PaintGlyph(const std::string& glyph, const oc::Color& tint, const oc::Vec3& bl, const oc::Vec3& tr,
                           ImDrawList& list, float h) {
    const unsigned cp = GlyphCodePoint(glyph);
    if (!icons_ || cp == 0) return;
    // Packs the code point as three UTF-8 bytes plus a terminator: 0xE5D8 becomes EE 97 98.
    char utf8[4] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F)), 0};
    const float px = std::min(tr.x - bl.x, tr.y - bl.y);
    if (px <= 0) return;
    // The huge width limit means no wrapping.
    const ImVec2 size = icons_->CalcTextSizeA(px, 1e9f, 0, utf8);
    const ImVec2 at((bl.x + tr.x - size.x) * 0.5f, h - (bl.y + tr.y) * 0.5f - px * 0.5f);
    list.AddText(icons_, px, at, ToColor(tint), utf8);
}

// Works in two passes over the same runs: the first adds up the width and finds the tallest run,
// the second draws from the aligned start. Both must advance by the same amounts, or centred and
// right-aligned text would shift.
void UiPainter::PaintLabel(const oc::Label& label, ImDrawList& list, float h) {
    const auto* rect = label.GetComponent<oc::RectTransform>();
    if (!rect || !font_) return;
    oc::Vec3 c[4];
    // Corner heights are on-screen pixels, so a rectangle 40 units high that spans 60 pixels gives
    // a scale of 1.5, and a font size of 20 is drawn at 30.
    rect->GetWorldCorners(c);
    // The canvas scale: the rectangle's on-screen height against its own size.
    const float scale = rect->size().y > 0 ? (c[1].y - c[0].y) / rect->size().y : 1.0f;
    // Scaled to nothing (a closed pop-up): a zero font size would draw at the default size.
    if (scale <= 0) return;
    // Without rich text the whole label becomes a single run, tags and all, so both kinds share
    // the code below.
    const auto runs = label.richText ? ParseRichText(label.text(), label.EffectiveColor(), label.fontSize)
                                     : std::vector<Run>{{label.text(), label.EffectiveColor(), label.fontSize}};
    float width = 0, height = 0;
    for (const auto& r : runs) {
        const float px = r.size * scale;
        width += r.sprite >= 0 ? px : font_->CalcTextSizeA(px, 1e9f, 0, r.text.c_str()).x;
        height = std::max(height, px);
    }
    const float left = c[0].x, right = c[2].x;
    // One plain run wider than its rectangle wraps at word boundaries, centred as a block.
    if (runs.size() == 1 && runs[0].sprite < 0 && width > right - left && right > left) {
        const float px = runs[0].size * scale;
        // Measured with the same wrap width that AddText gets, so the computed height matches the
        // lines drawn.
        const ImVec2 block = font_->CalcTextSizeA(px, 1e9f, right - left, runs[0].text.c_str());
        const float top = h - (c[0].y + c[1].y) * 0.5f - block.y * 0.5f;
        list.AddText(font_, px, ImVec2(left, top), ToColor(runs[0].color), runs[0].text.c_str(), nullptr, right - left);
        return;
    }
    // Alignment 0 is left and 2 is right; other values centre the line.
    float x = label.alignment == 0 ? left : label.alignment == 2 ? right - width : (left + right - width) * 0.5f;
    const float y = h - (c[0].y + c[1].y) * 0.5f - height * 0.5f;
    for (const auto& r : runs) {
        const float px = r.size * scale;
        if (r.sprite >= 0) {
            // Icons: 0 the gem, 1 the video mark.
            const ImVec2 mid(x + px * 0.5f, y + height * 0.5f);
            // Inline icons have fixed colours; the run's colour does not reach them.
            if (r.sprite == 0)
                list.AddQuadFilled(ImVec2(mid.x, mid.y - px * 0.4f), ImVec2(mid.x + px * 0.35f, mid.y),
                                   ImVec2(mid.x, mid.y + px * 0.4f), ImVec2(mid.x - px * 0.35f, mid.y), IM_COL32(80, 220, 255, 255));
            else
                list.AddTriangleFilled(ImVec2(mid.x - px * 0.3f, mid.y - px * 0.35f), ImVec2(mid.x + px * 0.4f, mid.y),
                                       ImVec2(mid.x - px * 0.3f, mid.y + px * 0.35f), IM_COL32(255, 255, 255, 255));
            x += px;
            continue;
        }
        // Runs smaller than the tallest are centred on the line: a run of 20 pixels in a line of
        // 30 starts 5 lower.
        list.AddText(font_, px, ImVec2(x, y + (height - px) * 0.5f), ToColor(r.color), r.text.c_str());
        x += font_->CalcTextSizeA(px, 1e9f, 0, r.text.c_str()).x;
    }
}

}  // namespace overcity::client
