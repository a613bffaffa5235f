#include "game/population/LawEnforcer.h"

#include <algorithm>

#include "engine/core/Singletons.h"

OC_REGISTER_COMPONENT(LawEnforcer)

void LawEnforcer::DeclareFields(oc::Fields<LawEnforcer>&) {}

LawEnforcer* LawEnforcer::Instance() { return oc::SceneSingleton<LawEnforcer>::Instance(); }

void LawEnforcer::OnCreate() { oc::SceneSingleton<LawEnforcer>::Register(this); }

void LawEnforcer::SetArrestGauge(float value) { gauge_ = std::clamp(value, kMinGauge, kMaxGauge); }
