#pragma once
// A gem lying in a stage. The stage shows the day's gems by index (see ExtraStageManager);
// picking one up pays it, removes it from today's placement and saves.

#include "game/core/ExtraCollectible.h"

class GemCollectible : public ExtraCollectible {
    OC_COMPONENT(GemCollectible)
public:
    // The gem's index in this scene's daily placement; equals its position in the stage's list.
    int index = 0;
    int amount = 1;

    static void DeclareFields(oc::Fields<GemCollectible>& f) {
        f.AddBase<ExtraCollectible>();
        f.Add("index", &GemCollectible::index);
        f.Add("amount", &GemCollectible::amount);
    }
    void Active(oc::Object* player) override;
};
