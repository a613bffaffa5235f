/*
 * Keeps each pose as local position, rotation and scale, and derives world values through the
 * parent chain. Pose setters turn world input into local values, then call MarkChanged, which
 * stamps a new version and tells watched transforms. Nothing is pushed to unwatched children:
 * localToWorldMatrix compares the largest version along the chain with the one it cached, and
 * recomputes on a difference. Code that writes the local fields directly must therefore call
 * MarkChanged afterwards, or the old matrix stays in use.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace oc {

namespace {
// One counter serves all transforms. With a child at 7 and a parent at 2, the parent's next move
// gets at least 8, so the child's maximum changes; a counter per transform would give 3 and hide
// the move.
std::uint64_t NextVersion() {
    static std::uint64_t v = 0;
    return ++v;
}
}  // namespace

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::MarkChanged() {
    version_ = NextVersion();
    if (watchers_ > 0) ReportChange();
    if (watchedBelow_) ReportChangeBelow();
}

// Descends only into flagged branches, so a move costs nothing for subtrees that were never
// watched.
void Transform::ReportChangeBelow() {
    for (Transform* c : children_) {
        if (c->watchers_ > 0) c->ReportChange();
        if (c->watchedBelow_) c->ReportChangeBelow();
    }
}

void Transform::ReportChange() {
    // A second move before the report is taken adds no duplicate, and prototypes are never
    // reported.
    if (reported_ || object_->isPrototype()) return;
    reported_ = true;
    object_->world().ReportMoved(*object_);
}

// With its own version 3 under a parent at 9, the transform keeps 9 as a root. A matrix cached at
// 9 then still counts as current, so the caller must follow with MarkChanged.
void Transform::DetachFromParent() {
    if (!parent_) return;
    // The version stays what it read under the parent: it must not go back to an older one.
    version_ = version();
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::AttachTo(Transform& parent) {
    parent_ = &parent;
    parent.children_.push_back(this);
    // FlagWatchedBelow stops at the first flagged ancestor, which is right only while everything
    // above a flagged transform is flagged too; attaching a watched subtree has to restore that.
    if (watchers_ > 0 || watchedBelow_) FlagWatchedBelow(&parent);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(*this)) {
        Log::Warning("'{}' cannot become a child of its own descendant '{}'; parent left unchanged",
                     object_->name(), parent->object_->name());
        return;
    }
    // World values and the active state depend on the old chain, so they are read before
    // detaching.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    const bool wasActive = object_->activeInHierarchy();
    DetachFromParent();
    if (parent) AttachTo(*parent);
    if (worldPositionStays) {
        if (parent) {
            const Quat pr = parent->rotation();
            const Vec3 ps = parent->lossyScale();
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(pr) * wr);
            // Divides per axis: world scale 6 under a parent scale of 2 stores 3. A zero parent
            // axis cannot be divided out, so the world value is stored as it is.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local pose is kept, since the new chain changes the world pose.
    MarkChanged();
    object_->OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return object_->RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // The index counts the list without this child: moving A to 2 in A, B, C gives B, C, A. The
    // clamp lets SetAsLastSibling pass the full size, 3, and land at 2.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// An empty path returns this transform. Among children of the same name the first wins, with no
// return to try the others if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (const Transform* c : t->children_)
            if (c->object_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkChanged();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkChanged();
}

const Mat4& Transform::localToWorldMatrix() const {
    const std::uint64_t v = version();
    if (v != worldVersion_) {
        // Applied right to left: scale, then rotation, then translation.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldVersion_ = v;
    }
    return world_;
}

Vec3 Transform::position() const { return parent_ ? Vec3(localToWorldMatrix()[3]) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_; }

// A product per axis that ignores rotations between the levels, so it cannot express skew.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}

void Transform::SetRotation(const Quat& q) {
    localRotation_ = parent_ ? LocalRotationUnder(parent_->rotation(), q) : glm::normalize(q);
    MarkChanged();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? LocalRotationUnder(parent_->rotation(), q) : glm::normalize(q);
    MarkChanged();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}

// The zero fourth component drops translation but keeps rotation and scale.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(v, 0.0f));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // The delta is rotated but not scaled, so a length of 1 stays 1 in world units on a scaled
    // object.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& euler, Space space) {
    const Quat r = EulerToQuat(euler);
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = AngleAxis(degrees, axis);
    // Turns the offset from the point: 180 degrees about the y axis through (1,0,0) takes (3,0,0)
    // to (-1,0,0).
    SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

namespace {
// Too close to look at: LookAt leaves the rotation as it is.
bool TooClose(const Vec3& d) { return glm::dot(d, d) < 1e-12f; }
}  // namespace

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (TooClose(d)) return;
    SetRotation(LookRotation(d, worldUp));
}

Quat Transform::RotationLookingAt(const Vec3& target, const Vec3& worldUp) const {
    const Vec3 d = target - position();
    if (TooClose(d)) return rotation();
    const Quat q = LookRotation(d, worldUp);
    if (!parent_) return glm::normalize(q);
    const Quat p = parent_->rotation();
    return glm::normalize(p * LocalRotationUnder(p, q));
}

}  // namespace oc
