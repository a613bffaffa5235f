#pragma once
// Position, rotation and scale of an object, relative to its parent, and the hierarchy.
// World values are computed from the parent chain and cached until something above changes.
// A move marks only the transform itself: a child learns of its ancestors' moves from their
// versions when it is read, so moving an object does not touch its children's memory (only
// watched ones are told at once).

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace oc {

class Object;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(Object& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *object_; }

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Room for n children, so children attached later (a marker hung under a target mid-play)
    // do not grow the list.
    void ReserveChildren(std::size_t n) { children_.reserve(n); }
    // Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
    // A null parent makes this a root. Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // Descendant by a path of child names separated by '/' ("Body/Arm/Hand"); null if absent.
    Transform* Find(std::string_view path) const;

    // --- local pose ---
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    // --- world pose ---
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void SetForward(const Vec3& f) { SetRotation(LookRotation(f, kUp)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
    // The rotation() that LookAt would leave, without setting it (under a parent it passes
    // through the local rotation, which can change its last bits).
    Quat RotationLookingAt(const Vec3& target, const Vec3& worldUp = kUp) const;

    // Bumped whenever this transform's world pose may have changed (its own change or an
    // ancestor's); a cheap "did it move" test for caches such as the physics grid.
    std::uint64_t version() const {
        std::uint64_t v = version_;
        for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
        return v;
    }

    // A watched transform reports each change of its world pose (and of its object's layer)
    // to its world once until taken (World::TakeMoved), so a system that keeps copies of
    // poses visits only what moved. Counted: each watcher adds one and removes it again.
    void Watch() {
        ++watchers_;
        FlagWatchedBelow(parent_);
    }
    void Unwatch() { --watchers_; }
    bool watched() const { return watchers_ > 0; }
    int watchers() const { return watchers_; }

private:
    friend class Object;
    friend class World;
    void MarkChanged();
    void ReportChange();
    void ReportChangeBelow();
    // Links this root under parent (last child); a watched subtree flags its new ancestors.
    void AttachTo(Transform& parent);
    // Flags t and its ancestors as having a watched transform below them.
    static void FlagWatchedBelow(Transform* t) {
        for (; t && !t->watchedBelow_; t = t->parent_) t->watchedBelow_ = true;
    }
    // The local rotation that gives the world rotation q under the parent's rotation p.
    static Quat LocalRotationUnder(const Quat& p, const Quat& q) { return glm::normalize(glm::inverse(p) * q); }
    void DetachFromParent();

    // What moving and reading a root reads comes first (see Object's fields).
    Object* object_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    // Versions come from one counter, so the largest along the parent chain changes on every
    // change of this transform or of an ancestor.
    std::uint64_t version_ = 0;
    int watchers_ = 0;
    bool reported_ = false;
    // Some descendant is or was watched; once set it stays (the walk it asks for is harmless).
    bool watchedBelow_ = false;
    // version() when world_ was computed; versions are never all ones.
    mutable std::uint64_t worldVersion_ = ~std::uint64_t{0};
    Vec3 localScale_{1, 1, 1};
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
};

}  // namespace oc
