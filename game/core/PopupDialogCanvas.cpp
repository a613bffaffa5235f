/*
 * Shows one message at a time as a screen that does not pause play. Show on an open message
 * changes its text and brings it to the top; Hide switches the object off and closes the screen.
 */
#include "game/core/PopupDialogCanvas.h"

#include "game/core/ScreenManager.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

OC_REGISTER_COMPONENT(Marlin::PopupDialogCanvas)

namespace Marlin {

void PopupDialogCanvas::DeclareFields(oc::Fields<PopupDialogCanvas>& f) {
    f.Add("isShow", &PopupDialogCanvas::isShow);
    f.Add("text", &PopupDialogCanvas::text);
    f.Add("btnClose", &PopupDialogCanvas::btnClose);
}

void PopupDialogCanvas::OnAwake() {
    if (!isDestroy) Init();
}

void PopupDialogCanvas::Init() {
    if (!isShow) Hide();
    // The handler holds a Ref and tests it, so a click that arrives after the pop-up is gone does
    // nothing.
    if (btnClose) btnClose->onClick.Subscribe([self = oc::Ref<PopupDialogCanvas>(this)] {
        if (self) self->Hide();
    });
}

void PopupDialogCanvas::Show(const std::string& txt) {
    isShow = true;
    if (text) text->SetText(txt);
    object().SetActive(true);
    ScreenManager* screens = ScreenManager::Instance();
    screens->Open({kScreenName, &object(), false, screens->AnswerList({{"close", btnClose}})});
}

void PopupDialogCanvas::Hide() {
    if (object().isDestroying()) return;
    object().SetActive(false);
    isShow = false;
    if (ScreenManager::HaveInstance()) ScreenManager::Instance()->Close(kScreenName);
}

}  // namespace Marlin
