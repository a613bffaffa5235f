#pragma once
// Object: a named node of the scene with a tag, a layer, an active flag, a Transform and an
// ordered list of components. Objects are created and destroyed through the World
// (World::CreateObject, Instantiate, Destroy); hold them with Ref<Object>.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace oc {

class World;
class Engine;

class Object final : public Handled {
public:
    Object(World& world, std::string name, bool prototype);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        if (transform_.watched()) transform_.ReportChange();
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Engine& engine() const;
    // A template's object: it holds data to copy and is never run.
    bool isPrototype() const { return prototype_; }
    // Scene this object's root belongs to (see SceneManager); -1 for prototypes.
    int sceneId() const;
    // Set by Destroy: the object goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), Component::HandlerMaskOf<T>());
        return raw;
    }
    // Attaches a component built elsewhere (the asset loader); handlers is HandlerMaskOf<T>().
    Component* Attach(std::unique_ptr<Component> component, unsigned handlers);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = ComponentTypes::Cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = ComponentTypes::Cast<T>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> v;
        GetComponents(v);
        return v;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !prototype_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->object().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !prototype_) return;
        GetComponents(out);
        for (Transform* c : transform_.children()) c->object().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> v;
        GetComponentsInChildren(v, includeInactive);
        return v;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const Object& o = t->object();
            if (!includeInactive && !o.activeInHierarchy_ && !o.prototype_) continue;
            if (T* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void OnParentChanged(bool wasActiveInHierarchy);
    int RootIndex() const;

    // What every frame reads of a moving object comes first, so that it shares a cache line
    // or two: the flags, then the transform (its own hot fields lead). Components go last, so
    // they are destroyed before everything else.
    World* world_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prototype_ = false;
    bool destroying_ = false;
    bool dead_ = false;
    int sceneId_ = 0;
    std::size_t worldIndex_ = 0;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return object_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const { return object_->GetComponentInParent<T>(includeInactive); }

}  // namespace oc
