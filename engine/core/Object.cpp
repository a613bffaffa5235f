/*
 * Ties an object to its World, which is told of changes in activity and of new components. Attach
 * fills in a component's links before the World sees it, then registers, creates and enables it in
 * that order. Prototypes skip registration.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace oc {

Object::Object(World& world, std::string name, bool prototype)
    : world_(&world), prototype_(prototype), transform_(*this), name_(std::move(name)) {}

Object::~Object() = default;

Engine& Object::engine() const { return world_->engine(); }

int Object::sceneId() const {
    if (prototype_) return -1;
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    // Only the root's sceneId_ counts; a child's own value is not consulted.
    return t->object().sceneId_;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

Component* Object::Attach(std::unique_ptr<Component> component, unsigned handlers) {
    Component* c = component.get();
    c->object_ = this;
    c->handlerMask_ = handlers;
    c->typeId_ = ComponentTypes::IdOf(typeid(*c));
    components_.push_back(std::move(component));
    if (!prototype_) world_->RegisterComponent(*c);
    if (activeInHierarchy_) {
        world_->CreateComponent(*c);
        // The flags are read after CreateComponent, in case it switched the object off or disabled
        // or destroyed the component.
        if (c->enabled_ && activeInHierarchy_ && !c->destroying_) world_->EnableComponent(*c);
    }
    return c;
}

void Object::OnParentChanged(bool wasActive) {
    (void)wasActive;
    world_->RefreshActive(*this);
}

int Object::RootIndex() const {
    int i = 0;
    for (Object* o : world_->RootObjects(sceneId())) {
        if (o == this) return i;
        ++i;
    }
    return 0;
}

}  // namespace oc
