/*
 * Draws solid shapes, a sky gradient and coloured lines with OpenGL, and reads the picture back
 * for screenshots. Init builds the shader programs and uploads one fixed mesh per shape; a frame
 * then runs BeginFrame, any Draw and DrawLine calls, and EndFrame. The view-projection matrix set
 * by SetCamera is shared: Draw finds it in the shader's uniform, while EndFrame reads the stored
 * copy for the lines gathered so far. A change of camera therefore has to come after the lines of
 * the old view are flushed, as BeginInset does. The context used in Init must be current
 * throughout.
 */
#include "apps/client/PrimitiveRenderer.h"

#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

namespace overcity::client {

namespace {

// Passes on the local position for stripes, which scale with the shape, and the world position for
// windows, which keep their size in metres.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vWorld;
void main() {
    vNormal = uNormal * aNormal;
    vLocal = aPos;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    gl_Position = uViewProjection * uModel * vec4(aPos, 1.0);
})";

// Light runs from 0.45 facing away to 1.0 facing the light. Stripes colour the first half of each
// band: perUnit 4 gives bands 0.25 units long, half of it striped. Windows appear on upright faces
// above 2 m; with a spacing of 3, the glass spans 0.84 to 2.16 m of each 3 m column and the rows
// are 3.45 m high.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vLocal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uStripeColor;
uniform float uStripes;
uniform float uWindows;
uniform int uStripeAxis;
out vec4 fragColor;
void main() {
    vec3 light = normalize(vec3(0.4, 1.0, -0.3));
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, light), 0.0);
    vec4 base = uColor;
    float along = uStripeAxis == 0 ? vLocal.x : uStripeAxis == 1 ? vLocal.y : uStripeAxis == 2 ? vLocal.z : vLocal.x + vLocal.y + vLocal.z;
    if (uStripes > 0.0 && fract(along * uStripes) < 0.5) base = uStripeColor;
    if (uWindows > 0.0 && abs(n.y) < 0.5 && vWorld.y > 2.0) {
        float across = abs(n.x) > abs(n.z) ? vWorld.z : vWorld.x;
        vec2 cell = fract(vec2(across / uWindows, vWorld.y / (uWindows * 1.15)));
        if (cell.x > 0.28 && cell.x < 0.72 && cell.y > 0.3 && cell.y < 0.78)
            base = vec4(mix(vec3(0.16, 0.22, 0.3), base.rgb, 0.15) + vec3(0.25, 0.22, 0.1) * step(0.8, fract(sin(dot(floor(vec2(across, vWorld.y) / uWindows), vec2(12.9, 78.2))) * 43758.5)), base.a);
    }
    fragColor = vec4(base.rgb * (0.45 + 0.55 * diffuse), base.a);
})";

// The corners come from gl_VertexID, so no vertex buffer is needed. vHeight runs from 0 at the
// bottom to 1 at the top and mixes the two sky colours.
const char* kSkyVertex = R"(#version 330 core
const vec2 corners[4] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
out float vHeight;
void main() {
    vHeight = corners[gl_VertexID].y * 0.5 + 0.5;
    gl_Position = vec4(corners[gl_VertexID], 0.999, 1.0);
})";

const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec4 uHorizon;
uniform vec4 uZenith;
out vec4 fragColor;
void main() { fragColor = mix(uHorizon, uZenith, vHeight); })";

// Points are already in world space, so there is no model matrix; a colour per vertex lets all
// lines share one draw call.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProjection * vec4(aPos, 1.0); })";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })";

// Returns the shader even when it fails to compile; failure is reported through error alone, which
// is left untouched on success.
unsigned Compile(GLenum kind, const char* src, std::string& error) {
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs, std::string& error) {
    const unsigned v = Compile(GL_VERTEX_SHADER, vs, error), f = Compile(GL_FRAGMENT_SHADER, fs, error);
    const unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is just marked here and is freed together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) error = "shader program does not link";
    return p;
}

// Six floats per vertex, position then normal. The mesh builders divide v.size() by 6 to get the
// next vertex index, and the stride in Upload must match.
void Push(std::vector<float>& v, glm::vec3 p, glm::vec3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Each face has its own four vertices, 24 in all, because corners shared between faces could not
// carry a flat normal for each.
void BoxMesh(std::vector<float>& v, std::vector<std::uint32_t>& idx) {
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // The helper axis must not be parallel to the normal or the cross product would be zero,
        // so the top and bottom faces use X instead of Y.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 w = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(v.size() / 6);
        for (int k = 0; k < 4; ++k) {
            // The two bits of k pick the corner: 0 is (-,-), 1 is (+,-), 2 is (-,+), 3 is (+,+).
            // The two triangles below share the diagonal from 0 to 3.
            const float a = (k & 1) ? 0.5f : -0.5f, b = (k & 2) ? 0.5f : -0.5f;
            Push(v, n * 0.5f + u * a + w * b, n);
        }
        idx.insert(idx.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
}

// A sphere of diameter 1, or a capsule (height 2, diameter 1) when stretch > 0.
void RoundMesh(std::vector<float>& v, std::vector<std::uint32_t>& idx, float stretch, int rings = 16, int segments = 24) {
    // Rings go from the +Y pole to the -Y pole. Both ring and segment loops include their end, so
    // the last column repeats the first and the index loop needs no wrap-around: 16 by 24 makes 17
    // * 25 = 425 vertices.
    for (int r = 0; r <= rings; ++r) {
        const float phi = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            const float th = 6.2831853f * static_cast<float>(s) / segments;
            const glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            glm::vec3 p = n * 0.5f;
            // Pulls the two halves apart; the quads joining them become the capsule's straight
            // side. With stretch 0.5 the poles move from 0.5 to 1, hence height 2. Normals stay
            // those of the sphere.
            p.y += (n.y >= 0 ? stretch : -stretch);
            Push(v, p, n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // b is the vertex one ring further at the same segment: with 24 segments, ring 1 and
            // segment 2 give a = 27 and b = 52.
            const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s), b = a + segments + 1;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// Radius 0.5 and y from -1 to 1, so a model matrix has to halve the height scale to get a 1 m tall
// cylinder.
void CylinderMesh(std::vector<float>& v, std::vector<std::uint32_t>& idx) {
    const int segments = 24;
    for (int s = 0; s <= segments; ++s) {
        const float th = 6.2831853f * static_cast<float>(s) / segments;
        const glm::vec3 n(std::cos(th), 0, std::sin(th));
        // Bottom and top vertices alternate, so column s starts at index s * 2.
        Push(v, n * 0.5f + glm::vec3(0, -1, 0), n);
        Push(v, n * 0.5f + glm::vec3(0, 1, 0), n);
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint32_t>(s * 2);
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // The caps repeat the rim with vertical normals to keep a hard edge against the side, and each
    // is a fan around its centre vertex.
    for (float y : {-1.0f, 1.0f}) {
        const auto centre = static_cast<std::uint32_t>(v.size() / 6);
        Push(v, {0, y, 0}, {0, y, 0});
        for (int s = 0; s <= segments; ++s) {
            const float th = 6.2831853f * static_cast<float>(s) / segments;
            Push(v, {std::cos(th) * 0.5f, y, std::sin(th) * 0.5f}, {0, y, 0});
        }
        for (int s = 0; s < segments; ++s) idx.insert(idx.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

void PlaneMesh(std::vector<float>& v, std::vector<std::uint32_t>& idx) {
    // 10 m by 10 m, facing up.
    for (int k = 0; k < 4; ++k) Push(v, {(k & 1) ? 5.0f : -5.0f, 0, (k & 2) ? 5.0f : -5.0f}, {0, 1, 0});
    idx.insert(idx.end(), {0, 2, 3, 0, 3, 1});
}

}  // namespace

// The GL context must still be current, so destroy the renderer before its window closes. The zero
// checks mean that a renderer whose Init never ran makes no GL call.
PrimitiveRenderer::~PrimitiveRenderer() {
    for (auto& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
    }
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
    if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
    for (unsigned p : {program_, skyProgram_, lineProgram_})
        if (p) glDeleteProgram(p);
}

// Call once per shape, with the context current. GL copies the data, so the caller may reuse both
// vectors afterwards.
void PrimitiveRenderer::Upload(Shape s, const std::vector<float>& v, const std::vector<std::uint32_t>& idx) {
    Mesh& m = meshes_[static_cast<int>(s)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    // The vertex array records this binding, which is why it must be bound already and why Draw
    // needs to bind nothing else.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    // Attribute pointers capture the buffer bound to GL_ARRAY_BUFFER at this moment.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    m.count = static_cast<int>(idx.size());
    glBindVertexArray(0);
}

bool PrimitiveRenderer::Init() {
    program_ = Link(kVertex, kFragment, error_);
    skyProgram_ = Link(kSkyVertex, kSkyFragment, error_);
    lineProgram_ = Link(kLineVertex, kLineFragment, error_);
    // One check covers all programs, since a failure in any of them leaves a message. No mesh
    // exists after a false return, so Draw must not be used then.
    if (!error_.empty()) return false;
    // Looked up once because Draw sets these for every shape.
    uModel_ = glGetUniformLocation(program_, "uModel");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uStripeColor_ = glGetUniformLocation(program_, "uStripeColor");
    uStripes_ = glGetUniformLocation(program_, "uStripes");
    uWindows_ = glGetUniformLocation(program_, "uWindows");
    uStripeAxis_ = glGetUniformLocation(program_, "uStripeAxis");
    std::vector<float> v;
    std::vector<std::uint32_t> idx;
    BoxMesh(v, idx);
    Upload(Shape::Box, v, idx);
    // The builders append to what is there, so leftovers would be uploaded again with the next
    // shape.
    v.clear(), idx.clear();
    RoundMesh(v, idx, 0);
    Upload(Shape::Sphere, v, idx);
    v.clear(), idx.clear();
    RoundMesh(v, idx, 0.5f);
    Upload(Shape::Capsule, v, idx);
    v.clear(), idx.clear();
    // 6 rings by 10 segments are 120 triangles, against 768 for the full sphere.
    RoundMesh(v, idx, 0, 6, 10);
    Upload(Shape::SmallSphere, v, idx);
    v.clear(), idx.clear();
    RoundMesh(v, idx, 0.5f, 6, 10);
    Upload(Shape::SmallCapsule, v, idx);
    v.clear(), idx.clear();
    CylinderMesh(v, idx);
    Upload(Shape::Cylinder, v, idx);
    v.clear(), idx.clear();
    PlaneMesh(v, idx);
    Upload(Shape::Plane, v, idx);
    // Stays without attributes: the core profile refuses to draw with no vertex array bound, even
    // when the shader makes its own vertices.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // The layout is seven floats, position and RGBA, as DrawLine writes them. It is recorded once;
    // EndFrame refills the same buffer, so it stays valid.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    return true;
}

void PrimitiveRenderer::BeginFrame(int width, int height, const CameraView& cam, const glm::vec4& horizon,
                                   const glm::vec4& zenith) {
    glViewport(0, 0, width, height);
    glClearColor(horizon.r, horizon.g, horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With the depth test off the sky writes no depth either, so nothing drawn later can be hidden
    // behind it. SetCamera turns the test on again.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProgram_);
    glUniform4fv(glGetUniformLocation(skyProgram_, "uHorizon"), 1, glm::value_ptr(horizon));
    glUniform4fv(glGetUniformLocation(skyProgram_, "uZenith"), 1, glm::value_ptr(zenith));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SetCamera(width, height, cam);
}

void PrimitiveRenderer::BeginInset(int x, int y, int width, int height, const CameraView& cam, const glm::vec4& clear) {
    EndFrame();  // the lines of the view before
    glViewport(x, y, width, height);
    // glClear ignores the viewport but obeys the scissor box; without it the inset would wipe the
    // whole window.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    SetCamera(width, height, cam);
}

void PrimitiveRenderer::SetCamera(int width, int height, const CameraView& cam) {
    glEnable(GL_DEPTH_TEST);
    // Shapes are not sorted, so draw see-through ones after whatever should show through them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Left-handed: the camera looks along its +Z.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), cam.position) * glm::mat4_cast(cam.rotation);
    // A window of height 0 gets aspect 1 instead of a division by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Half the view height: size 5 in a 1600 by 800 viewport shows 10 m by 20 m across.
    const float s = cam.orthographicSize;
    const glm::mat4 projection =
        cam.orthographic ? glm::orthoLH_NO(-s * aspect, s * aspect, -s, s, cam.nearClip, cam.farClip)
                         : glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, cam.nearClip, cam.farClip);
    // The inverse of the camera's placement brings world points into its own frame before
    // projecting.
    viewProjection_ = projection * glm::inverse(world);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
    // Lines still waiting are dropped here, not drawn, because they belong to the previous camera.
    lines_.clear();
}

void PrimitiveRenderer::Draw(Shape shape, const glm::mat4& model, const glm::vec4& color, const Stripes& stripes) {
    const Mesh& m = meshes_[static_cast<int>(shape)];
    glUseProgram(program_);
    // The normal matrix once per shape, not once per vertex (software GL pays for every vertex).
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals perpendicular under uneven scaling. It needs an
    // invertible model matrix, so no axis may be scaled to 0.
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor_, 1, glm::value_ptr(color));
    glUniform4fv(uStripeColor_, 1, glm::value_ptr(stripes.color));
    glUniform1f(uStripes_, stripes.perUnit);
    glUniform1f(uWindows_, stripes.windows);
    glUniform1i(uStripeAxis_, stripes.axis);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

void PrimitiveRenderer::DrawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec4& c) {
    // Two vertices of seven floats with the same colour. Nothing reaches GL until EndFrame.
    lines_.insert(lines_.end(), {a.x, a.y, a.z, c.r, c.g, c.b, c.a, b.x, b.y, b.z, c.r, c.g, c.b, c.a});
}

void PrimitiveRenderer::EndFrame() {
    if (!lines_.empty()) {
        glEnable(GL_DEPTH_TEST);
        glUseProgram(lineProgram_);
        glUniformMatrix4fv(glGetUniformLocation(lineProgram_, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection_));
        glBindVertexArray(lineVao_);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
        // Replaces the buffer's whole contents, so its size follows the number of lines.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines_.size() * sizeof(float)), lines_.data(),
                     GL_STREAM_DRAW);
        // Seven floats make a vertex: three lines are 42 floats and 6 vertices.
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size() / 7));
        lines_.clear();
    }
    glBindVertexArray(0);
}

void PrimitiveRenderer::RestoreViewport(const glm::ivec4& v) { glViewport(v.x, v.y, v.z, v.w); }

std::vector<std::uint8_t> ReadPixels(int width, int height) {
    // Widened before multiplying so that a large picture does not overflow int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps each row with its mirror and stops halfway, as going on would undo the flip. With
    // height 5, rows 0 and 4 and rows 1 and 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return pixels;
}

bool WriteScreenshot(const std::string& path, int width, int height) {
    const auto pixels = ReadPixels(width, height);
    // The last argument is the row length in bytes, matching the tightly packed rows of
    // ReadPixels; stb returns 0 on failure.
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace overcity::client
