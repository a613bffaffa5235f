#pragma once
// The jump button's look: a fill cover (the traversal code fills it while the jump is not
// ready) and an icon that shows either jumping or flying.

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {
class Image;
class Sprite;
}  // namespace oc

class JumpButtonUI : public oc::Component {
    OC_COMPONENT(JumpButtonUI)
public:
    oc::Ref<oc::Image> cover;
    oc::Ref<oc::Image> icon;
    oc::Sprite* jumpSprite = nullptr;
    oc::Sprite* flySprite = nullptr;
    int state = 0;  // 0: the jump icon shows, 1: the fly icon

    static void DeclareFields(oc::Fields<JumpButtonUI>& f);

    // Shows the jump icon (true) or the fly icon (false); nothing when it already shows.
    void SwitchIcon(bool jump);
};
