/*
 * Sets the icon's scale and heading from the minimap on each late update.
 */
#include "game/overlays/MMapIconLock.h"

#include "game/overlays/MiniMapCtrl.h"

OC_REGISTER_COMPONENT(MMapIconLock)

void MMapIconLock::OnLateUpdate() {
    MiniMapCtrl* map = MiniMapCtrl::Instance();
    if (!map) return;
    // Multiplies the stored scale, not the current one, so factors do not build up over frames.
    transform().SetLocalScale(originScale * map->CurrentScale());
    transform().SetLocalRotation(oc::Quat(1, 0, 0, 0));
    // Without the lock the icon takes its parent's yaw, or 0 when it has no parent.
    const float yaw = lockRotation ? map->MMapRotation()
                                   : (transform().parent() ? transform().parent()->eulerAngles().y : 0.0f);
    transform().SetRotation(oc::EulerToQuat({0, yaw, 0}));
}
