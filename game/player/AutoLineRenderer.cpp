/*
 * Draws one straight two-point line per shot, with the ended flag letting only the first End
 * through.
 */
#include "game/player/AutoLineRenderer.h"

#include "engine/effects/LineRenderer.h"
#include "engine/physics/RaycastHit.h"

OC_REGISTER_COMPONENT(AutoLineRenderer)

void AutoLineRenderer::DeclareFields(oc::Fields<AutoLineRenderer>& f) { f.Add("visual", &AutoLineRenderer::visual); }

void AutoLineRenderer::StartLine() {
    origin = transform().position();
    ended = false;
}

void AutoLineRenderer::End(const oc::RaycastHit& hit) { End(hit.point); }

void AutoLineRenderer::End(const oc::Vec3& point) {
    if (ended) return;
    // Set before the visual check, so a shot without a renderer counts as ended too.
    ended = true;
    if (!visual) return;
    visual->SetPositions({origin, point});
}
