#pragma once
// Renderer: a primitive shape (box, sphere, capsule, cylinder or plane) of a local size drawn
// with shared materials. Its world bounds decide visibility; the window client draws it.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

namespace oc {

enum class PrimitiveShape { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4 };

class Renderer : public Component {
    OC_COMPONENT(Renderer)
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 center{0, 0, 0};  // local
    Vec3 size{1, 1, 1};    // local; a plane is size.x × size.z and flat
    std::vector<Material*> sharedMaterials;

    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void SetSharedMaterial(Material* m);
    // Replaces slot index, growing the list with empty slots when needed; negative is ignored.
    void SetSharedMaterial(int index, Material* m);

    // World bounds of the shape at its object's pose.
    Bounds bounds() const;
    // Enabled, active and inside the view of at least one enabled camera.
    bool isVisible() const;

    static void DeclareFields(Fields<Renderer>& f) {
        f.Add("shape", &Renderer::shape);
        f.Add("center", &Renderer::center);
        f.Add("size", &Renderer::size);
        f.Add("materials", &Renderer::sharedMaterials);
    }
};

}  // namespace oc
