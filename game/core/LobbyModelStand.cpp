/*
 * Swaps character bodies on one stand. Show finds or makes the copy for the target's ID, hides the
 * previous body and lets SetPose drive the animator of the new one.
 */
#include "game/core/LobbyModelStand.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "game/core/CharacterModelInfo.h"

CharacterModelInfo* LobbyModelStand::Show(const CharacterModelInfo& target, oc::Transform& parent, int pose) {
    // The lookup adds an empty entry for a new ID. If Instantiate fails it stays empty, so the
    // next Show tries again.
    oc::Ref<CharacterModelInfo>& cached = cachedModel[target.itemInfo.ID];
    if (!cached) {
        CharacterModelInfo* copy = parent.object().world().Instantiate(target, &parent);
        if (!copy) return nullptr;
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->transform().SetLocalRotation(oc::Quat(1, 0, 0, 0));
        cached = copy;
    }
    if (currentModel && currentModel.get() != cached.get()) currentModel->object().SetActive(false);
    cached->object().SetActive(true);
    currentModel = cached.get();
    SetPose(pose);
    return cached.get();
}

void LobbyModelStand::SetPose(int pose) {
    if (!currentModel) return;
    oc::Animator* animator = currentModel->animator ? currentModel->animator.get() : currentModel->GetComponent<oc::Animator>();
    if (!animator) return;
    animator->Play("Idle");
    animator->SetInteger("Pose", pose);
}
