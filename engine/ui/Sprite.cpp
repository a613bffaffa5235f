/*
 * Binds the content fields of a sprite asset and registers its type for loading.
 */
#include "engine/ui/Sprite.h"

namespace oc {

void Sprite::DeclareFields(Fields<Sprite>& f) {
    f.Add("texture", &Sprite::texture);
    f.Add("rect", &Sprite::rect);
    f.Add("border", &Sprite::border);
    f.Add("pivot", &Sprite::pivot);
}

}  // namespace oc

OC_REGISTER_ASSET(oc::Sprite)
