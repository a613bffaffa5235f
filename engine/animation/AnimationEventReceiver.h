#pragma once
// AnimationEventReceiver: code registers handlers by event name; the receiver listens to the
// animator named in its field, else the first one on its object or below it (inactive ones
// included), found again each time the receiver is enabled or RegisterEvents runs — so after a
// body swap, disabling and enabling it picks up the new animator.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace oc {

class AnimationEventReceiver : public Component {
    OC_COMPONENT(AnimationEventReceiver)
public:
    using Handler = std::function<void(const AnimationEvent&)>;
    Ref<Animator> animator;  // optional: which animator to listen to

    // Several handlers may share a name; they run in the order added.
    void AddEvent(std::string_view eventName, Handler handler);
    void RemoveEvent(std::string_view eventName);
    bool HasEvent(std::string_view eventName) const;
    // Listens anew (to the animator found now).
    void RegisterEvents();
    void UnregisterEvents();
    Animator* listeningTo() const { return listening_.get(); }

    void OnEnable() override { RegisterEvents(); }
    void OnDisable() override { UnregisterEvents(); }
    void OnDestroy() override { UnregisterEvents(); }

    static void DeclareFields(Fields<AnimationEventReceiver>& f) { f.Add("animator", &AnimationEventReceiver::animator); }

private:
    void Receive(const AnimationEvent& e);
    std::map<std::string, std::vector<Handler>, std::less<>> handlers_;
    Ref<Animator> listening_;
    EventToken token_ = 0;
};

}  // namespace oc
