/*
 * Ties a toggle to a stored integer preference: OnStart shows the stored value and later changes
 * go to ExtraDataManager.
 */
#include "game/core/ConfigToggleUI.h"

#include "engine/core/Engine.h"
#include "engine/ui/Toggle.h"
#include "game/core/ExtraDataManager.h"

OC_REGISTER_COMPONENT(ConfigToggleUI)

void ConfigToggleUI::DeclareFields(oc::Fields<ConfigToggleUI>& f) {
    f.Add("prefName", &ConfigToggleUI::prefName);
    f.Add("toggle", &ConfigToggleUI::toggle);
}

void ConfigToggleUI::OnCreate() {
    if (!toggle) toggle = GetComponent<oc::Toggle>();
    if (toggle) toggle->onValueChanged.Subscribe(this, &ConfigToggleUI::OnToggle);
}

// OnCreate has already subscribed, hence the silent setter. A missing preference reads as 1 and
// shows on; a value other than 1 shows off.
void ConfigToggleUI::OnStart() {
    // Shows the stored value without writing it back.
    if (toggle) toggle->SetIsOnWithoutNotify(engine().prefs().GetInt(prefName, 1) == 1);
}

void ConfigToggleUI::OnDestroy() {
    if (toggle) toggle->onValueChanged.Unsubscribe(this, &ConfigToggleUI::OnToggle);
}

void ConfigToggleUI::OnToggle(bool isOn) {
    if (ExtraDataManager* profile = ExtraDataManager::Instance()) profile->UpdatePrefValue(prefName, isOn ? 1 : 0);
}
