/*
 * Binds a label's content fields on top of the shared graphic ones and strips markup from its text
 * for plain reading.
 */
#include "engine/ui/Label.h"

namespace oc {

void Label::DeclareFields(Fields<Label>& f) {
    auto base = f.As<Graphic>();
    Graphic::DeclareFields(base);
    f.Add("text", &Label::text_);
    f.Add("fontSize", &Label::fontSize);
    f.Add("alignment", &Label::alignment);
    f.Add("richText", &Label::richText);
}

std::string Label::PlainText() const {
    if (!richText) return text_;
    std::string out;
    out.reserve(text_.size());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '<') {
            const std::size_t close = text_.find('>', i);
            // A '<' with no '>' after it is ordinary text and is kept: "a<b" stays whole, while
            // "<b>Hi</b>" gives "Hi".
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out.push_back(text_[i]);
    }
    return out;
}

}  // namespace oc

OC_REGISTER_COMPONENT(oc::Label)
