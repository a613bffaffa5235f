/*
 * Draws the beam as a line in world space that stays up until EndVisual.
 */
#include "game/player/LaserPosition.h"

#include "engine/core/Transform.h"
#include "engine/effects/LineRenderer.h"

OC_REGISTER_COMPONENT(LaserPosition)

void LaserPosition::OnCreate() { line = GetComponent<oc::LineRenderer>(); }

void LaserPosition::OnStart() { EndVisual(); }

void LaserPosition::EndVisual() {
    if (line) line->SetEnabled(false);
}

void LaserPosition::ShotVisual(const oc::Vec3& target) {
    if (!line) return;
    // Both points are world positions, so the line must not read them as local.
    line->useWorldSpace = true;
    // Points 0 and 1 must exist before they are set.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, transform().position());
    line->SetPosition(1, target);
    line->SetEnabled(true);
}
