/*
 * Lists the kinds of haptic pulse, gives each a printable name and declares the interface that
 * plays one.
 */
#pragma once
// The device's haptic feedback.

namespace oc {

enum class HapticType { Selection = 0, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

const char* HapticTypeName(HapticType type);

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Pulse(HapticType type) = 0;
};

}  // namespace oc
