#pragma once
// A person drawn as a jointed figure instead of its capsule: head, torso, upper and lower arms
// and legs, posed from what the character is doing (its animator's state, climbing, ragdoll,
// seated, or its speed). Parts are in the capsule's frame: feet at the origin, +Z forward.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace overcity::client {

enum class Activity { Idle, Walk, Run, Jump, Glide, Climb, Seated, Ragdoll };

// One part as a capsule between two points (or a sphere when they meet), in metres.
struct FigurePart {
    glm::vec3 from{0}, to{0};
    float radius = 0.1f;
    int tone = 0;  // 0 clothes (the material), 1 legs (darker), 2 skin, 3 hair
};

// The activity for an animator state name ("Run", "Glide", "DriveCar"...), Idle when unknown.
Activity ActivityOfState(const std::string& state, float speed);

// The figure of a body height metres tall; phase: the gait cycle (0..1, loops).
std::vector<FigurePart> PoseFigure(Activity activity, float height, float phase);

}  // namespace overcity::client
