/*
 * Opens the HUD's shop through the running stage's UI control when the point fires, then closes
 * the info panel and runs the base activation; without a stage or shop, just the last two happen.
 */
#include "game/progression/ShopPoint.h"

#include "engine/core/Object.h"
#include "game/core/OpenCloseAnim.h"
#include "game/core/UIControl.h"
#include "game/progression/ShopUI.h"
#include "game/progression/StageAccess.h"

OC_REGISTER_COMPONENT(ShopPoint)

void ShopPoint::Active() {
    ExtraStageManager* stage = stage_access::Stage();
    if (stage && stage->UIControl && stage->UIControl->shopUIControl)
        if (auto* shop = stage->UIControl->shopUIControl->GetComponent<ShopUI>()) shop->Open();
    if (infoPanel) infoPanel->Close();
    EventPointBase::Active();
}
