#pragma once
// Label: rich text in a rectangle. The text is kept exactly as given, markup included
// ("<size=100%><sprite=0></size>", "<color=#FF4040>"); a renderer interprets the tags.
// PlainText() is the text without tags, for headless reports and tests.
//
// Content fields: "text", "color", "raycastTarget", "fontSize" (36), "alignment"
// (0 left, 1 centre, 2 right), "richText" (true).

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace oc {

class Label : public Graphic {
    OC_COMPONENT(Label)
public:
    float fontSize = 36;
    int alignment = 1;
    bool richText = true;

    static void DeclareFields(Fields<Label>& f);

    const std::string& text() const { return text_; }
    // Copied into the label's own buffer, which is kept: a counter that changes every second
    // allocates nothing once its longest text has been shown.
    void SetText(std::string_view text) { text_.assign(text); }
    // Makes room for a text of n characters ahead, for a label whose longest text is known.
    void ReserveText(std::size_t n) { text_.reserve(n); }
    // The text with every <...> tag removed (all of it as is when richText is off).
    std::string PlainText() const;

private:
    std::string text_;
};

}  // namespace oc
