/*
 * Shows a wanted level by switching star objects on and off, touching only those whose state
 * differs.
 */
#include "game/population/ArrestGauge.h"

#include "engine/core/Object.h"

OC_REGISTER_COMPONENT(ArrestGauge)

void ArrestGauge::DeclareFields(oc::Fields<ArrestGauge>& f) { f.Add("stars", &ArrestGauge::stars); }

void ArrestGauge::UpdateLevel(int level) {
    if (level <= 0) {
        if (object().activeSelf()) object().SetActive(false);
        return;
    }
    // Level 3 lights indices 0 to 2; empty entries are skipped.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (oc::Object* star = stars[i].get()) {
            const bool on = static_cast<int>(i) < level;
            if (star->activeSelf() != on) star->SetActive(on);
        }
    if (!object().activeSelf()) object().SetActive(true);
}
