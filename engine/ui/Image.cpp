/*
 * Binds an image's content fields, starting with those it shares with every graphic, and keeps
 * fill amounts set from code within range.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace oc {

void Image::DeclareFields(Fields<Image>& f) {
    auto base = f.As<Graphic>();
    Graphic::DeclareFields(base);
    f.Add("sprite", &Image::sprite);
    f.Add("imageType", &Image::type);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillOrigin", &Image::fillOrigin);
    f.Add("fillClockwise", &Image::fillClockwise);
    f.Add("fillAmount", &Image::fillAmount_);
    f.Add("preserveAspect", &Image::preserveAspect);
}

// Out-of-range amounts saturate: 1.3 is stored as 1 and -0.2 as 0.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace oc

OC_REGISTER_COMPONENT(oc::Image)
