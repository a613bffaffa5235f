#pragma once
// Draws lit primitive shapes (box, sphere, capsule, cylinder, plane) and lines with a
// perspective camera. Coordinates are the engine's: Y up, +Z forward, +X right.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace overcity::client {

// Small*: the same shapes with few faces, for the many small parts (limbs, lamps).
enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, SmallSphere, SmallCapsule, Count };

struct CameraView {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f, farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, metres
};

// Bands of a second colour across a shape: perUnit bands over its unit mesh; 0 draws none.
struct Stripes {
    glm::vec4 color{1, 1, 1, 1};
    float perUnit = 0;
    int axis = -1;  // bands along one local axis (0 x, 1 y, 2 z); -1 across all three
    // A façade: a grid of windows this many metres apart across the shape's upright faces.
    float windows = 0;
};

class PrimitiveRenderer {
public:
    PrimitiveRenderer() = default;
    ~PrimitiveRenderer();
    PrimitiveRenderer(const PrimitiveRenderer&) = delete;
    PrimitiveRenderer& operator=(const PrimitiveRenderer&) = delete;

    // Needs a current GL context; false with error() when the shaders do not build.
    bool Init();
    const std::string& error() const { return error_; }

    // Clears with a vertical gradient from horizon to zenith colour.
    void BeginFrame(int width, int height, const CameraView& camera, const glm::vec4& horizon,
                    const glm::vec4& zenith);
    // A view into a part of the screen (pixels from the bottom-left), cleared to one colour.
    void BeginInset(int x, int y, int width, int height, const CameraView& camera, const glm::vec4& clear);
    // model: the shape's unit mesh (1 m box, 1 m diameter sphere, ...) to world.
    void Draw(Shape shape, const glm::mat4& model, const glm::vec4& color, const Stripes& stripes = {});
    void DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color);
    void EndFrame();
    // The whole window again (after insets), for what draws over the world.
    void RestoreViewport(const glm::ivec4& viewport);

    glm::mat4 viewProjection() const { return viewProjection_; }

private:
    void SetCamera(int width, int height, const CameraView& camera);
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
    };
    void Upload(Shape s, const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices);

    unsigned program_ = 0, skyProgram_ = 0, lineProgram_ = 0;
    int uModel_ = -1, uNormal_ = -1, uColor_ = -1, uStripeColor_ = -1, uStripes_ = -1, uWindows_ = -1, uStripeAxis_ = -1;
    unsigned skyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
    Mesh meshes_[static_cast<int>(Shape::Count)];
    glm::mat4 viewProjection_{1.0f};
    std::vector<float> lines_;
    std::string error_;
};

// Reads the current framebuffer and writes it as a PNG; false when it cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height);
// RGBA pixels of the framebuffer, top row first.
std::vector<std::uint8_t> ReadPixels(int width, int height);

}  // namespace overcity::client
