#pragma once
// The waiting overlay: a line of text over everything, hidden by its owner or, at the
// latest, after its time-out (seconds of real time, so a paused stage does not stretch it).
// Created on first use from its template and kept for the run.

#include <functional>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Singletons.h"

namespace oc {
class Label;
}

class WaitingCanvas : public oc::Singleton<WaitingCanvas> {
    OC_COMPONENT(WaitingCanvas)
public:
    static constexpr oc::SingletonAttribute kSingleton{"Prefab/Popups/WaitingCanvas", true};

    bool isShow = false;
    oc::Ref<oc::Label> text;

    static void DeclareFields(oc::Fields<WaitingCanvas>& f);

    void OnAwake() override;
    void Init() override;

    // Replaces any running time-out: after timeout seconds, Hide, then timeoutAction if set.
    void Show(const std::string& txt, std::function<void()> timeoutAction, double timeout);
    void Hide();
    bool IsTimeoutRunning() const;

private:
    static constexpr const char* kTimeout = "WaitingTimeout";
};
