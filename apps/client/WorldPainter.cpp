/*
 * Draws the 3D scene from the engine's renderers, using simple unit shapes and a few rules that
 * recognise objects by name, shape, size or tag. PaintWorld rolls the wheels, draws the main
 * camera's view in full detail, then draws the smaller camera views over it as insets. Both go
 * through DrawScene, which sends people, wheels, lamps and signals to their own helpers when
 * detail is on and draws other renderers as plain shapes. Wheel angles and street markings are
 * kept in function-level statics between frames; the rest is worked out again for each view.
 */
#include "apps/client/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include <string_view>
#include <unordered_map>

#include <glm/gtx/quaternion.hpp>

#include "apps/client/FigurePose.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CustomRagdoll.h"
#include "game/player/PlayerMovement.h"
#include "platform/character/FreeClimb.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace overcity::client {

namespace {

glm::vec4 ToVec(const oc::Color& c) { return {c.r, c.g, c.b, c.a}; }

Shape ToShape(oc::PrimitiveShape s) {
    switch (s) {
        case oc::PrimitiveShape::Box: return Shape::Box;
        case oc::PrimitiveShape::Sphere: return Shape::Sphere;
        case oc::PrimitiveShape::Capsule: return Shape::Capsule;
        case oc::PrimitiveShape::Cylinder: return Shape::Cylinder;
        case oc::PrimitiveShape::Plane: return Shape::Plane;
    }
    // Reached only by a value outside the enum.
    return Shape::Box;
}

// The unit meshes are 1 m boxes, 1 m spheres, capsules and cylinders 1 m wide and 2 m tall,
// and 10 m planes: scale each to the renderer's local size.
glm::mat4 ShapeMatrix(const oc::Renderer& r) {
    // A capsule 0.6 wide and 1.8 tall gets the scale (0.6, 0.9, 0.6), because its mesh is already
    // 2 m tall; a 50 m plane gets 5.
    glm::vec3 s = r.size;
    switch (r.shape) {
        case oc::PrimitiveShape::Capsule:
        case oc::PrimitiveShape::Cylinder: s = {r.size.x, r.size.y * 0.5f, r.size.z}; break;
        case oc::PrimitiveShape::Plane: s = {r.size.x * 0.1f, 1, r.size.z * 0.1f}; break;
        default: break;
    }
    // Read from the right: the mesh is scaled, moved to the renderer's centre, then placed by the
    // object. The centre offset is therefore not multiplied by s.
    return r.transform().localToWorldMatrix() * glm::translate(glm::mat4(1.0f), r.center) * glm::scale(glm::mat4(1.0f), s);
}

CameraView ViewOf(const oc::Camera& cam) {
    CameraView view;
    view.position = cam.transform().position();
    view.rotation = cam.transform().rotation();
    view.fieldOfView = cam.fieldOfView;
    view.nearClip = cam.nearClipPlane;
    view.farClip = cam.farClipPlane;
    view.orthographic = cam.orthographic;
    view.orthographicSize = cam.orthographicSize;
    return view;
}

// Wheel turns so far (degrees about the axle), by wheel: advanced once a frame from the speed.
std::unordered_map<const oc::Renderer*, float>& WheelSpin() {
    // PaintWorld advances the angles and DrawWheel reads them. The key is the renderer's address,
    // and the map lasts as long as the process.
    static std::unordered_map<const oc::Renderer*, float> spin;
    return spin;
}

bool IsWheel(const oc::Renderer& r) {
    // rfind from position 0 tests for a prefix, so any cylinder whose name starts with "Wheel"
    // qualifies.
    return r.shape == oc::PrimitiveShape::Cylinder && r.object().name().rfind("Wheel", 0) == 0;
}

// An upright capsule of a person's size is a person (characters, pedestrians, drivers).
bool IsPerson(const oc::Renderer& r) {
    // The limits separate people from other capsules: 1.8 m tall and 0.6 m wide passes, a 3 m post
    // does not.
    return r.shape == oc::PrimitiveShape::Capsule && r.size.y >= 1.0f && r.size.y <= 2.8f && r.size.x <= 1.2f;
}

// Searches the object itself first and then upwards, so the nearest component wins; null when the
// chain has none.
template <class T>
T* InParents(const oc::Object& o) {
    for (const oc::Transform* t = &o.transform(); t; t = t->parent())
        if (T* c = t->object().GetComponent<T>()) return c;
    return nullptr;
}

// The root counts as being under itself.
bool IsUnder(const oc::Transform& t, const oc::Transform& root) {
    for (const oc::Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

bool UnderSeat(const oc::Object& o) {
    // Starts at the parent: an object that is itself named SitPoint is not thereby seated.
    for (const oc::Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->object().name() == "SitPoint") return true;
    return false;
}

// What the person is doing, from its movement mode, climbing, ragdoll, animator or speed.
Activity ActivityOf(oc::Engine& engine, const oc::Renderer& r, float& phase) {
    // The order of the tests is their priority: a seat beats a ragdoll, which beats the movement
    // mode, then climbing, and the animator or plain speed comes last. phase is set early so that
    // each return leaves a usable value between 0 and 1.
    float speed = 0;
    // Only the horizontal speed counts, so falling does not read as running.
    if (const oc::Rigidbody* body = InParents<oc::Rigidbody>(r.object())) speed = glm::length(glm::vec2(body->velocity().x, body->velocity().z));
    // The cycle repeats every 1.6 m at a steady speed: 3.2 m/s gives two cycles a second. The
    // floor of 0.5 keeps a standing figure moving slowly, at about 0.3 cycles a second.
    phase = static_cast<float>(std::fmod(engine.time().time() * std::max(speed, 0.5f) / 1.6, 1.0));
    if (UnderSeat(r.object())) return Activity::Seated;
    if (const auto* ragdoll = InParents<CustomRagdoll>(r.object()); ragdoll && ragdoll->activated) return Activity::Ragdoll;
    if (const auto* move = InParents<PlayerMovement>(r.object())) {
        switch (move->mode()) {
            case MovementMode::Seated:
            case MovementMode::Boarding: return Activity::Seated;
            case MovementMode::Gliding: return Activity::Glide;
            case MovementMode::Climbing: return Activity::Climb;
            case MovementMode::Ragdoll: return Activity::Ragdoll;
            // The remaining modes decide nothing here and go on to the tests below.
            default: break;
        }
    }
    if (const auto* climb = InParents<oc::FreeClimb>(r.object()); climb && climb->isClimbing) return Activity::Climb;
    // The layer count is checked because the state is read from layer 0.
    if (const oc::Animator* anim = InParents<oc::Animator>(r.object()); anim && anim->isActiveAndEnabled() && anim->layerCount() > 0) {
        const oc::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
        // The larger value wins, so a figure without a rigidbody can still show its pace through
        // the animator. phase keeps the value computed from the body's speed.
        if (anim->HasParameter("Speed")) speed = std::max(speed, anim->GetFloat("Speed"));
        // The whole part of normalizedTime counts finished loops, so 2.3 means 0.3 of the way
        // through the cycle.
        if (info.IsName("Run")) phase = info.normalizedTime - std::floor(info.normalizedTime);
        return ActivityOfState(info.name, speed);
    }
    return ActivityOfState("", speed);
}

// Replaces the capsule by the parts that PoseFigure returns for the activity, height and phase.
void DrawPerson(oc::Engine& engine, PrimitiveRenderer& gl, const oc::Renderer& r, const glm::vec4& color) {
    float phase = 0;
    const Activity activity = ActivityOf(engine, r, phase);
    // Moves the origin from the capsule's centre to its bottom end, from which the pose is built
    // up.
    const glm::mat4 feet = r.transform().localToWorldMatrix() * glm::translate(glm::mat4(1.0f), r.center - glm::vec3(0, r.size.y * 0.5f, 0));
    // A part's tone indexes this array, so it must lie between 0 and 3. Entry 0 is the renderer's
    // own colour, and entry 1 is that colour mixed 60% towards a dark blue.
    const glm::vec4 tones[4] = {color, glm::vec4(glm::mix(glm::vec3(color), glm::vec3(0.12f, 0.14f, 0.2f), 0.6f), color.a),
                                glm::vec4(0.93f, 0.75f, 0.6f, color.a), glm::vec4(0.22f, 0.15f, 0.1f, color.a)};
    for (const FigurePart& p : PoseFigure(activity, r.size.y, phase)) {
        const glm::vec3 d = p.to - p.from;
        const float len = glm::length(d);
        glm::mat4 m = feet * glm::translate(glm::mat4(1.0f), (p.from + p.to) * 0.5f);
        // A part with no length has no direction, and d / len below would divide by zero; it
        // becomes a ball instead.
        if (len < 1e-3f) {
            gl.Draw(Shape::Sphere, m * glm::scale(glm::mat4(1.0f), glm::vec3(p.radius * 2)), tones[p.tone]);
            continue;
        }
        // Turns the capsule's upright axis onto the part's direction. The radius added to the half
        // length makes the ends reach past both joints: with length 0.4 and radius 0.05 the scale
        // is 0.25, so the 2 m mesh becomes 0.5 m long and leaves no gaps.
        m = m * glm::toMat4(glm::rotation(glm::vec3(0, 1, 0), d / len)) *
            glm::scale(glm::mat4(1.0f), glm::vec3(p.radius * 2, len * 0.5f + p.radius, p.radius * 2));
        gl.Draw(Shape::SmallCapsule, m, tones[p.tone]);
    }
}

// A wheel turned by the steering (front wheels) and rolled by the distance driven, with a
// lighter hub bar so the roll shows.
void DrawWheel(PrimitiveRenderer& gl, const oc::Renderer& r, const glm::vec4& color) {
    const oc::Transform& t = r.transform();
    const oc::VehiclePhysics* car = InParents<oc::VehiclePhysics>(r.object());
    // The local matrix is rebuilt by hand so that the steering can go between position and
    // rotation. Applied there, it turns the wheel about the parent's upright axis rather than
    // about its own axle.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition());
    // A positive local z marks a front wheel; the rear ones skip the steering.
    if (car && t.localPosition().z > 0) local = local * glm::rotate(glm::mat4(1.0f), glm::radians(car->steerAngle), glm::vec3(0, 1, 0));
    local = local * glm::toMat4(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    const glm::mat4 parent = t.parent() ? t.parent()->localToWorldMatrix() : glm::mat4(1.0f);
    const auto it = WheelSpin().find(&r);
    const float spin = it == WheelSpin().end() ? 0 : it->second;
    // The roll comes after the local rotation, so it turns about the cylinder's own axis, which is
    // y in the mesh.
    const glm::mat4 wheel = parent * local * glm::translate(glm::mat4(1.0f), r.center) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(spin), glm::vec3(0, 1, 0));
    gl.Draw(Shape::Cylinder, wheel * glm::scale(glm::mat4(1.0f), glm::vec3(r.size.x, r.size.y * 0.5f, r.size.z)), color);
    const glm::vec4 hub(0.75f, 0.76f, 0.8f, 1);
    // The bar is 4% longer than the wheel is wide, so it shows on both faces, and its narrow shape
    // makes the turning visible.
    gl.Draw(Shape::Box, wheel * glm::scale(glm::mat4(1.0f), glm::vec3(r.size.x * 0.8f, r.size.y * 1.04f, r.size.z * 0.16f)), hub);
}

// Head lamps at the front of a vehicle's body and tail lamps at the back, brighter on the brake.
void DrawLamps(PrimitiveRenderer& gl, const oc::Renderer& r, const oc::VehiclePhysics& car) {
    const glm::mat4 body = r.transform().localToWorldMatrix();
    const glm::vec3 c = r.center, h = r.size * 0.5f;
    // A light touch of up to 0.1 on the brake does not light the tail lamps.
    const bool braking = car.input.brake > 0.1f || car.input.handBrake;
    for (const float side : {-1.0f, 1.0f}) {
        // On a body 1.8 m wide, h.x is 0.9 and the lamps sit 0.6 m from the middle. On one 0.8 m
        // wide the second term wins with 0.2, which keeps the pair apart.
        const glm::vec3 inset(side * std::max(h.x - 0.3f, h.x * 0.5f), c.y + h.y * 0.25f, 0);
        const glm::vec3 lamp(std::min(0.36f, h.x * 0.5f), std::min(0.16f, h.y * 0.5f), 0.06f);
        // Centred on the front face, so half of the 0.06 m depth stands out and is visible.
        gl.Draw(Shape::Box, body * glm::translate(glm::mat4(1.0f), inset + glm::vec3(0, 0, c.z + h.z)) * glm::scale(glm::mat4(1.0f), lamp),
                {1.0f, 0.96f, 0.75f, 1});
        gl.Draw(Shape::Box, body * glm::translate(glm::mat4(1.0f), inset + glm::vec3(0, 0, c.z - h.z)) * glm::scale(glm::mat4(1.0f), lamp),
                braking ? glm::vec4(1.0f, 0.15f, 0.1f, 1) : glm::vec4(0.6f, 0.05f, 0.05f, 1));
    }
}

// Lane and crossing markings painted on the streets: a dashed centre line on each stretch
// between two crossings and a zebra across each street at the edge of every crossing. Worked
// out from the street slabs (long flat boxes named "Street...") once per set of streets.
struct Marking {
    glm::mat4 model;
    Stripes stripes;
    glm::vec3 centre;
};

// Returns the kept markings while the list of street renderers, compared by address and order, is
// unchanged; otherwise it rebuilds them all. The comparison does not look at positions or sizes.
// The reference stays good, but a rebuild replaces its contents.
std::vector<Marking>& StreetMarkings(const oc::RenderSystem& rs) {
    static std::vector<Marking> marks;
    static std::vector<const oc::Renderer*> built;
    std::vector<const oc::Renderer*> streets;
    for (const oc::Renderer* r : rs.renderers())
        if (r->shape == oc::PrimitiveShape::Box && r->object().name().rfind("Street", 0) == 0 && r->size.y < 0.2f) streets.push_back(r);
    if (streets == built) return marks;
    built = streets;
    marks.clear();
    glm::vec4 road(0.23f, 0.24f, 0.26f, 1);
    // axis says which way the bands alternate, 0 for x and 2 for z, and bands is how many fit over
    // the box. The lambda reads road by reference, so a marking gets the colour of the street
    // being worked on.
    auto add = [&](glm::vec3 centre, glm::vec3 size, int axis, float bands) {
        Marking m;
        m.centre = centre;
        m.model = glm::translate(glm::mat4(1.0f), centre) * glm::scale(glm::mat4(1.0f), size);
        m.stripes = {road, bands, axis, 0};  // the gaps in the road's colour
        marks.push_back(m);
    };
    for (const oc::Renderer* a : streets) {
        // A street without a material keeps the colour found before it.
        if (const oc::Material* m = a->sharedMaterial()) road = ToVec(m->drawnColor());
        const oc::Bounds ab = a->bounds();
        const bool alongZ = ab.extents.z > ab.extents.x;  // which way the street runs
        const float half = alongZ ? ab.extents.x : ab.extents.z;
        const float lo = alongZ ? ab.center.z - ab.extents.z : ab.center.x - ab.extents.x;
        const float hi = alongZ ? ab.center.z + ab.extents.z : ab.center.x + ab.extents.x;
        // The extra centimetre lifts the markings off the road surface; at the same height the two
        // would flicker.
        const float mid = alongZ ? ab.center.x : ab.center.z, top = ab.center.y + ab.extents.y + 0.01f;
        // Where the crossing streets cut this one, in order along it.
        std::vector<std::pair<float, float>> cuts;
        for (const oc::Renderer* b : streets) {
            const oc::Bounds bb = b->bounds();
            // Streets running the same way cannot cross this one. The test also skips the street
            // itself.
            if ((bb.extents.z > bb.extents.x) == alongZ) continue;
            const float c = alongZ ? bb.center.z : bb.center.x, e = alongZ ? bb.extents.z : bb.extents.x;
            const float across = alongZ ? bb.center.x : bb.center.z, reach = alongZ ? bb.extents.x : bb.extents.z;
            // A street cuts this one only if it reaches its middle line.
            if (std::abs(across - mid) <= reach) cuts.emplace_back(c - e, c + e);
        }
        std::sort(cuts.begin(), cuts.end());
        auto at = [&](float along, float acrossOffset) {
            return alongZ ? glm::vec3(mid + acrossOffset, top, along) : glm::vec3(along, top, mid + acrossOffset);
        };
        float from = lo;
        // An end marker added after the sort: it closes the last stretch, and since its start
        // equals hi it gets no zebra.
        cuts.emplace_back(hi, hi);
        for (const auto& [c0, c1] : cuts) {
            const float zebra = 3.0f;  // metres of zebra before each crossing
            // Ends at a crossing keep 4 m clear for the zebra, open ends keep nothing. For a
            // street from -50 to 50 cut between -5 and 5, the centre lines run from -50 to -9 and
            // from 9 to 50.
            const float a0 = from + (from > lo ? zebra + 1 : 0), a1 = c0 - (c0 < hi ? zebra + 1 : 0);
            // Also drops stretches that the clearances have turned negative.
            if (a1 - a0 > 2) {
                const float len = a1 - a0;
                // The 41 m stretch from -50 to -9 gets 41 / 6, or about 6.8 bands.
                add(at((a0 + a1) * 0.5f, 0), alongZ ? glm::vec3(0.18f, 0.01f, len) : glm::vec3(len, 0.01f, 0.18f), alongZ ? 2 : 0,
                    len / 6.0f);  // 3 m dashes, 3 m gaps
            }
            if (c0 < hi) {
                // One zebra on each side, half a metre off the crossing: for a cut from -5 to 5
                // the centres are at -7 and 7, and the first covers -8.5 to -5.5.
                for (const float edge : {c0 - zebra * 0.5f - 0.5f, c1 + zebra * 0.5f + 0.5f})
                    add(at(edge, 0), alongZ ? glm::vec3(half * 1.7f, 0.01f, zebra) : glm::vec3(zebra, 0.01f, half * 1.7f),
                        alongZ ? 0 : 2, half * 1.7f / 1.2f);  // 0.6 m bars
            }
            from = c1;
        }
    }
    return marks;
}

// A signal post (a pole with lamps named Red, Yellow, Green): a dark housing behind the lamps and
// the lamps that are off as dim glass, so the lit one reads as the phase.
void DrawSignalHousing(PrimitiveRenderer& gl, const oc::Renderer& pole) {
    // DrawScene calls this for anything tall and thin, so a post without both red and green lamps
    // simply returns; yellow may be missing.
    const oc::Transform& post = pole.transform();
    const oc::Transform* red = post.Find("Red");
    const oc::Transform* green = post.Find("Green");
    if (!red || !green) return;
    const oc::Transform* yellow = post.Find("Yellow");
    const glm::vec3 top = red->localPosition(), bottom = green->localPosition();
    const glm::mat4 world = post.localToWorldMatrix();
    const glm::vec3 centre((top + bottom) * 0.5f);
    // The housing reaches 0.25 m past the outer lamps: with centres at 3.4 and 2.6 it is 1.3 m
    // high. It sits 0.08 m behind them so that they stay in view.
    gl.Draw(Shape::Box, world * glm::translate(glm::mat4(1.0f), glm::vec3(0, centre.y, centre.z - 0.08f)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(0.5f, top.y - bottom.y + 0.5f, 0.26f)),
            {0.1f, 0.11f, 0.12f, 1});
    for (const oc::Transform* lamp : {red, yellow, green}) {
        // A lamp that is switched on is left to the ordinary renderer loop.
        if (!lamp || lamp->object().activeSelf()) continue;
        const auto* r = lamp->object().GetComponent<oc::Renderer>();
        const oc::Material* m = r ? r->sharedMaterial() : nullptr;
        const glm::vec4 c = m ? ToVec(m->drawnColor()) : glm::vec4(0.5f, 0.5f, 0.5f, 1);
        // The dim glass keeps 22% of the lamp's colour plus a little grey, so a full red channel
        // becomes 0.27.
        gl.Draw(Shape::SmallSphere, world * glm::translate(glm::mat4(1.0f), lamp->localPosition()) * glm::scale(glm::mat4(1.0f), glm::vec3(0.28f)),
                {c.r * 0.22f + 0.05f, c.g * 0.22f + 0.05f, c.b * 0.22f + 0.05f, 1});
    }
}

// detail: the main view; insets (the minimap) draw the plain shapes only.
void DrawScene(oc::Engine& engine, PrimitiveRenderer& gl, bool detail) {
    oc::RenderSystem& rs = oc::RenderSystem::Of(engine);
    // A negative result means there is no such layer, which is tested before the comparison below.
    const int buildings = engine.layers().NameToLayer("Building");
    glm::vec4 haze{0.8f, 0.88f, 0.95f, 1};
    if (const oc::Material* sky = rs.skybox; sky && sky->HasProperty("_HorizonColor")) haze = ToVec(sky->GetColor("_HorizonColor"));
    // What a seated player holds stays at standing height: it would poke through the roof.
    const oc::Transform* seatedRoot = nullptr;
    for (const PlayerMovement* move : engine.world().FindObjectsOfType<PlayerMovement>())
        if (move->mode() == MovementMode::Seated) seatedRoot = &move->transform();
    for (const oc::Renderer* r : rs.renderers()) {
        const oc::Material* m = r->sharedMaterial();
        const glm::vec4 color = m ? ToVec(m->drawnColor()) : glm::vec4(0.8f, 0.8f, 0.8f, 1);
        // People and wheels leave the loop here in the main view. An inset lets them fall through
        // to their plain shapes.
        if (detail && IsPerson(*r)) {
            DrawPerson(engine, gl, *r, color);
            continue;
        }
        if (detail && IsWheel(*r)) {
            DrawWheel(gl, *r, color);
            continue;
        }
        // Skips what hangs on the seated player but not the player's own figure, which IsPerson
        // recognises. It applies to the insets too.
        if (seatedRoot && !IsPerson(*r) && IsUnder(r->transform(), *seatedRoot)) continue;
        // Adds the housing and the unlit lamps; the pole itself is still drawn further down.
        if (detail && r->size.y > 2.5f && r->size.x < 0.3f) DrawSignalHousing(gl, *r);
        if (detail && r->shape == oc::PrimitiveShape::Box && r->object().name() == "Body")
            if (const auto* car = InParents<oc::VehiclePhysics>(r->object())) DrawLamps(gl, *r, *car);
        Stripes stripes;
        if (detail && buildings >= 0 && r->object().layer() == buildings && r->size.y > 6) stripes.windows = 3.2f;
        // The city's edge: a hazard barrier along its foot and the wall above it in the haze's
        // colour, drawn only 30 m high (it stands hundreds of metres tall and hid the sky).
        if (r->object().tag() == "Border") {
            const oc::Bounds b = r->bounds();
            const bool alongX = b.extents.x > b.extents.z;
            // A wall that reaches below ground gets its foot at height 0, so the barrier is not
            // buried.
            const float bottom = std::max(b.center.y - b.extents.y, 0.0f), band = 8;
            const glm::vec3 centre(b.center.x, bottom + band * 0.5f, b.center.z);
            // The extra 0.3 m puts the barrier 0.15 m in front of the wall on either side, so
            // their faces do not coincide.
            const glm::vec3 size(b.extents.x * 2 + 0.3f, band, b.extents.z * 2 + 0.3f);
            gl.Draw(Shape::Box, glm::translate(glm::mat4(1.0f), centre) * glm::scale(glm::mat4(1.0f), size), {0.95f, 0.76f, 0.15f, 1},
                    {{0.12f, 0.12f, 0.13f, 1}, (alongX ? size.x : size.z) / 8.0f, alongX ? 0 : 2, 0});
            // The wall itself up to a height that reads as the edge, not as a sky-high curtain.
            const float wall = std::min(b.extents.y * 2, 30.0f);
            // extents are half sizes, so a wall 300 m tall is drawn from its foot up to 30 m.
            gl.Draw(Shape::Box, glm::translate(glm::mat4(1.0f), glm::vec3(b.center.x, bottom + wall * 0.5f, b.center.z)) *
                                    glm::scale(glm::mat4(1.0f), glm::vec3(b.extents.x * 2, wall, b.extents.z * 2)),
                    glm::vec4(glm::mix(glm::vec3(haze), glm::vec3(color), 0.5f), 1));
            continue;
        }
        if (const oc::Texture* map = m ? m->mainTexture() : nullptr; map && map->stripes > 0) {
            // Stripes per metre over the shape's longest side (the unit mesh spans it once).
            stripes.color = ToVec(map->stripeColor);
            // A map with 0.5 stripes per metre on a shape whose longest side is 12 m gives 6
            // stripes.
            stripes.perUnit = map->stripes * std::max({r->size.x, r->size.y, r->size.z});
        }
        gl.Draw(ToShape(r->shape), ShapeMatrix(*r), color, stripes);
    }
    for (const Marking& m : StreetMarkings(rs)) gl.Draw(Shape::Box, m.model, {0.92f, 0.92f, 0.88f, 1}, m.stripes);
    // Particles as small bright bits spreading from their emitter while the effect plays.
    for (const oc::ParticleSystem* ps : engine.world().FindObjectsOfType<oc::ParticleSystem>()) {
        if (!ps->isPlaying()) continue;
        // Positions follow from the play time alone and nothing is stored per particle. The bits
        // stop spreading once the time passes the start lifetime.
        const float t = ps->time();
        const glm::vec3 at = ps->transform().position();
        const glm::vec4 color = ToVec(ps->startColor);
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 2.39996f;  // golden-angle spread
            // The index varies the distance: at 0.5 s of a 1 s lifetime the bits lie 0.3 to 0.45 m
            // out.
            const float reach = std::min(t, ps->startLifetime) * (0.6f + 0.1f * static_cast<float>(i % 4));
            const glm::vec3 p = at + glm::vec3(std::cos(a) * reach, 0.4f + reach * 0.5f * static_cast<float>(i % 3), std::sin(a) * reach);
            gl.Draw(Shape::Sphere, glm::translate(glm::mat4(1.0f), p) * glm::scale(glm::mat4(1.0f), glm::vec3(0.12f)), color);
        }
    }
    // A line of n points has n - 1 segments, so one with no point or a single point draws nothing.
    for (const oc::LineRenderer* line : engine.world().FindObjectsOfType<oc::LineRenderer>())
        if (line->isActiveAndEnabled())
            for (int i = 0; i + 1 < static_cast<int>(line->positions.size()); ++i)
                gl.DrawLine(line->WorldPosition(i), line->WorldPosition(i + 1), ToVec(line->startColor));
}

}  // namespace

void PaintWorld(oc::Engine& engine, PrimitiveRenderer& gl, int w, int h) {
    oc::RenderSystem& rs = oc::RenderSystem::Of(engine);
    // Roll the wheels by this frame's distance (the radius is half the wheel's diameter).
    const float dt = static_cast<float>(engine.time().deltaTime());
    // Done here and not in DrawScene, which runs once per view and would roll the wheels several
    // times a frame. At 10 m/s over 0.016 s, a wheel 0.7 m across turns 0.16 / 0.35 radians, about
    // 26 degrees. The least radius of 0.1 prevents a division by zero.
    for (const oc::Renderer* r : rs.renderers())
        if (IsWheel(*r))
            if (const auto* car = InParents<oc::VehiclePhysics>(r->object()))
                WheelSpin()[r] = std::fmod(WheelSpin()[r] + glm::degrees(car->forwardSpeed * dt / std::max(0.1f, r->size.x * 0.5f)), 360.0f);
    oc::Camera* main = oc::Camera::mainOf(engine);
    CameraView view;
    // Without a main camera the scene is still drawn, from the default view.
    if (main) {
        view = ViewOf(*main);
        main->pixelWidth = w;
        main->pixelHeight = h;
    }
    glm::vec4 zenith{0.35f, 0.55f, 0.85f, 1}, horizon{0.8f, 0.88f, 0.95f, 1};
    if (const oc::Material* sky = rs.skybox) {
        zenith = ToVec(sky->GetColor("_BaseColor"));
        if (sky->HasProperty("_HorizonColor")) horizon = ToVec(sky->GetColor("_HorizonColor"));
    }
    gl.BeginFrame(w, h, view, horizon, zenith);
    DrawScene(engine, gl, true);
    // Other cameras that draw into part of the screen (the minimap), in depth order.
    std::vector<oc::Camera*> insets;
    // A camera counts as an inset if its rectangle is narrower or lower than the screen; a second
    // full-screen camera is not drawn.
    for (oc::Camera* c : rs.cameras())
        if (c != main && c->isActiveAndEnabled() && (c->rect.z < 1 || c->rect.w < 1)) insets.push_back(c);
    // Higher depths are drawn later and so end up on top. The stable sort leaves cameras of equal
    // depth in their listed order.
    std::stable_sort(insets.begin(), insets.end(), [](const oc::Camera* a, const oc::Camera* b) { return a->depth < b->depth; });
    for (oc::Camera* c : insets) {
        const int x = static_cast<int>(c->rect.x * w), y = static_cast<int>(c->rect.y * h);
        // The rectangle is in fractions of the screen: 0.2 of 1280 gives 256 pixels. The minimum
        // of 1 keeps a tiny inset from having an empty viewport.
        const int iw = std::max(1, static_cast<int>(c->rect.z * w)), ih = std::max(1, static_cast<int>(c->rect.w * h));
        c->pixelWidth = iw;
        c->pixelHeight = ih;
        gl.BeginInset(x, y, iw, ih, ViewOf(*c), {0.12f, 0.14f, 0.17f, 1});
        DrawScene(engine, gl, false);
    }
    gl.EndFrame();
    // The insets narrowed the viewport, so it goes back to the full screen for whatever draws
    // next.
    glm::ivec4 full{0, 0, w, h};
    gl.RestoreViewport(full);
}

}  // namespace overcity::client
