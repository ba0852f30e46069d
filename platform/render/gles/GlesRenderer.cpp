/*
 * Turns a DrawList into OpenGL ES 3 calls: meshes first, then particles, then the interface over
 * both. Each pass collects its items into vectors that are reused between frames, uploads them in
 * one go and issues few draw calls. Mesh geometry stays on the GPU, keyed by mesh id, is uploaded
 * again when the revision changes and is released after long disuse. Init must succeed before
 * Render draws anything, and Init, Render and the destructor all need the same GL context to be
 * current. Render draws into whichever framebuffer is bound.
 */
#include "GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/render/HandShape.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextLayout.h"
#include "platform/render/gles/ShaderProgram.h"

namespace {

// Soft studio lighting, fixed to the view so the scene reads the same from any camera
// pose: a key light from the upper left in front, a sky/ground ambient, a faint rim.
const char* MeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
}
)";

// Normals arrive in world space with arbitrary length, so they are normalised here, with a floor
// that avoids dividing by zero. The diffuse term wraps around the object: facing the light gives
// 1, side-on 0.5 squared = 0.25, facing away 0. uView is one direction for the whole image, not
// one per fragment. The ambient mix follows world up, and alpha passes through unlit.
const char* MeshFs = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLight;
uniform vec3 uView;
uniform vec3 uSky;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec3 n = vNormal / max(length(vNormal), 1e-5);
    float wrapped = clamp(dot(n, uLight) * 0.5 + 0.5, 0.0, 1.0);
    float diffuse = wrapped * wrapped;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - clamp(dot(n, uView), 0.0, 1.0), 3.0);
    float specular = pow(clamp(dot(n, normalize(uLight + uView)), 0.0, 1.0), 48.0) * 0.16;
    vec3 base = vColor.rgb;
    vec3 color = base * (ambient + diffuse * 0.72) + rim * 0.2 * (base * 0.5 + 0.5) + vec3(specular);
    fragColor = vec4(min(color, vec3(1.0)), vColor.a);
}
)";

// Spreads the quad along the camera's right and up axes so it faces the viewer. Corners lie at
// -0.5 and 0.5, which makes the size a full width; doubled, they give the fragment shader a range
// of -1 to 1.
const char* ParticleVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    gl_Position = uViewProjection * vec4(p, 1.0);
    vCorner = aCorner * 2.0;
    vColor = iColor;
}
)";

// The distance is 0 at the centre, 1 at the middle of a side and about 1.41 at a corner, so the
// quad shows a disc: solid up to 0.65, gone from 1 on.
const char* ParticleFs = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = 1.0 - smoothstep(0.65, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// One shader for every interface item: rounded rectangles (and discs) by their distance
// function, soft spots by a radial falloff, glyphs from the distance-field atlas. The
// atlas is sampled outside the branches: derivatives need uniform control flow.
const char* UiVs = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec2 aParams;
layout(location = 4) in vec2 aUv;
layout(location = 5) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vParams;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vLocal = aLocal;
    vHalf = aHalf;
    vParams = aParams;
    vUv = aUv;
    vColor = aColor;
}
)";

// vParams holds radius and mode; the mode is compared at 0.5 and 1.5 because it arrives as an
// interpolated float. For shapes, d is the distance in pixels to the outline, negative inside.
// With half size 50 x 20 and radius 8, the point (50, 0) gives q = (8, -12), d = 8 - 8 = 0 and
// alpha 0.5, so the edge fades over one pixel. For glyphs, w follows the field's change per pixel,
// which keeps the edge about 1.5 pixels wide at any text size.
const char* UiFs = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vParams;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float field = texture(uAtlas, vUv).r;
    float w = max(fwidth(field), 1e-3) * 0.75;
    float a;
    if (vParams.y < 0.5) {
        float r = vParams.x;
        vec2 q = abs(vLocal) - vHalf + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        a = clamp(0.5 - d, 0.0, 1.0);
    } else if (vParams.y < 1.5) {
        a = 1.0 - smoothstep(0.3, 1.0, length(vLocal) / max(vHalf.x, 1e-3));
    } else {
        a = smoothstep(0.5 - w, 0.5 + w, field);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Must agree with the thresholds in UiFs.
constexpr float ModeShape = 0, ModeSoftSpot = 1, ModeGlyph = 2;

// Read by the GPU as 29 packed floats, 116 bytes. DrawMeshRun addresses the members at float
// offsets 0, 16 and 25, so a change here has to be repeated there and in the inputs of MeshVs.
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
};

// The fourth component of positionSize is the size. CreateBuffers sets the attribute offsets to
// match this layout.
struct ParticleInstance {
    float positionSize[4];
    float color[4];
};

// Five pairs of floats, then the colour as bytes. CreateBuffers maps the pairs to attributes 0 to
// 4 by position, so their order must stay that of the inputs in UiVs.
struct UiVertex {
    float x, y;
    float lx, ly;
    float hx, hy;
    float radius, mode;
    float u, v;
    uint8_t rgba[4];
};

// A vao of 0 means nothing has been created yet. lastUsed is the frame number of the last draw,
// from which EvictStale judges age.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t revision = 0;
    uint64_t lastUsed = 0;
};

// With a buffer bound, GL takes a byte offset where the signature asks for a pointer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Rounds to nearest instead of truncating: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Guards the depth sort as well as the picture: a NaN translation would give a NaN depth, which
// breaks the ordering std::sort relies on.
bool Finite(const Matrix4x4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m.m[c][r])) return false;
    return true;
}

// The inverse transpose of the model's 3x3 part, up to a positive factor (the shader
// normalises): its cofactors, signed by the determinant so mirrored objects keep
// outward normals, scaled to unit size so tiny scales stay precise. False when the
// object has collapsed to a line or a point.
bool NormalMatrix(const Matrix4x4& m, float out[9]) {
    Vector3 c0 = m.Column(0), c1 = m.Column(1), c2 = m.Column(2);
    // For a scale of (2, 1, 1) the cross products are (1, 0, 0), (0, 2, 0) and (0, 0, 2); divided
    // by the largest length, 2, they give the scale (0.5, 1, 1), which is the inverse that normals
    // need.
    Vector3 n[3] = {Vector3::Cross(c1, c2), Vector3::Cross(c2, c0), Vector3::Cross(c0, c1)};
    float det = Vector3::Dot(c0, n[0]);
    float largest = std::max({n[0].Magnitude(), n[1].Magnitude(), n[2].Magnitude()});
    // An object flattened to a plane still has one non-zero cross product and passes. The products
    // shrink with the square of the scale, so a uniform scale below about 1e-10 is dropped too.
    if (!(largest > 1e-20f)) return false;
    float k = (det < 0 ? -1.0f : 1.0f) / largest;
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = n[i].x * k;
        out[i * 3 + 1] = n[i].y * k;
        out[i * 3 + 2] = n[i].z * k;
    }
    return true;
}

// Grows a dynamic buffer to hold `bytes` (doubling, so growth stops after warm-up) and
// uploads the data.
void Upload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    // The binding stays in place after the call. capacity is in bytes and must always be passed
    // with the same buffer.
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // With 1000 bytes allocated, a need for 1100 allocates 2000 and a need for 5000 allocates
        // 5000. The old contents are lost, which is harmless because the data is written from the
        // start below. The buffer keeps its name, so vertex arrays that refer to it remain valid.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

constexpr Vector3 KeyLight{-0.42f, 0.72f, -0.55f};  // towards the light, in view space
// Ambient light for normals pointing straight up; Ground is its counterpart for those pointing
// down, and the shader mixes the two in between.
constexpr float Sky[3] = {0.47f, 0.47f, 0.52f};
constexpr float Ground[3] = {0.30f, 0.28f, 0.33f};
// Counted in rendered frames, so about ten seconds at 60 frames a second.
constexpr uint64_t EvictAfterFrames = 600;

}  // namespace

// Owns all GL objects of the renderer together with the vectors reused between frames. The scratch
// vectors run in parallel: one index names the same item in each of them, so they must be filled
// and cleared together.
struct GlesRenderer::State {
    bool ready = false;
    // Advances once per Render and serves as the clock for mesh eviction.
    uint64_t frame = 0;
    RenderStats stats;

    GLuint meshProgram = 0, particleProgram = 0, uiProgram = 0;
    GLint meshViewProjection = -1, meshLight = -1, meshView = -1, meshSky = -1, meshGround = -1;
    GLint particleViewProjection = -1, particleRight = -1, particleUp = -1;
    GLint uiScreen = -1, uiAtlas = -1;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    // Shared by all meshes: each run points its vertex array at its own stretch of this buffer.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<MeshInstance> scratch;        // one per drawable item, in list order
    // Borrowed from the draw list and read only while DrawMeshes runs.
    std::vector<const Mesh*> scratchMesh;
    std::vector<float> scratchDepth;
    std::vector<uint8_t> scratchMirrored;     // negative determinant: its triangles wind the other way
    std::vector<uint32_t> opaque, translucent;  // indices into scratch, sorted for drawing
    std::vector<MeshInstance> instances;      // upload order

    GLuint particleVao = 0, particleCornerVbo = 0, particleVbo = 0;
    size_t particleCapacity = 0;
    std::vector<ParticleInstance> particles;

    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // The first is in bytes, the second in quads covered by the index buffer.
    size_t uiVboCapacity = 0, uiQuadCapacity = 0;
    std::vector<UiVertex> uiVertices;
    std::vector<uint32_t> uiIndices;

    GLuint atlas = 0;
    std::shared_ptr<const FontAtlas> font;

    // GL ignores names that are 0, so this also cleans up a State whose setup stopped halfway.
    ~State() {
        for (auto& [id, gm] : meshes) Release(gm);
        GLuint buffers[] = {instanceVbo, particleCornerVbo, particleVbo, uiVbo, uiIbo};
        glDeleteBuffers(5, buffers);
        GLuint vaos[] = {particleVao, uiVao};
        glDeleteVertexArrays(2, vaos);
        glDeleteTextures(1, &atlas);
        glDeleteProgram(meshProgram);
        glDeleteProgram(particleProgram);
        glDeleteProgram(uiProgram);
    }

    // Resetting the struct clears the names, so Prepare would build the mesh afresh.
    static void Release(GpuMesh& gm) {
        glDeleteVertexArrays(1, &gm.vao);
        glDeleteBuffers(1, &gm.vbo);
        glDeleteBuffers(1, &gm.ibo);
        gm = {};
    }

    // Returns the GPU copy of a mesh, creating or refreshing it as needed. The reference points
    // into the map and survives insertions but not removal of its entry, so eviction has to wait
    // until drawing is over.
    const GpuMesh& Prepare(const Mesh& mesh) {
        GpuMesh& gm = meshes[mesh.Id()];
        gm.lastUsed = frame;
        if (gm.vao && gm.revision == mesh.Revision()) return gm;
        if (!gm.vao) {
            glGenVertexArrays(1, &gm.vao);
            glGenBuffers(1, &gm.vbo);
            glGenBuffers(1, &gm.ibo);
            glBindVertexArray(gm.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
            // Attributes 2 to 9 advance once per instance. Their pointers are left to DrawMeshRun,
            // because they depend on where a run starts.
            for (GLuint a = 2; a <= 9; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            // The vertex array remembers this binding, so binding the array later brings the index
            // buffer with it.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
        }
        // Only vertices with both a position and a normal are kept. With 100 positions and 90
        // normals, 90 remain, and a triangle using index 95 is dropped below.
        size_t n = std::min(mesh.positions.size(), mesh.normals.size());
        std::vector<float> interleaved;  // only when a mesh is first seen or changed
        interleaved.reserve(n * 6);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = mesh.positions[i];
            const Vector3& q = mesh.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, q.x, q.y, q.z});
        }
        // Indices past the vertices would read outside the buffer: drop those triangles.
        std::vector<uint32_t> indices;
        indices.reserve(mesh.indices.size());
        // One or two indices left over at the end form no triangle and are skipped: 7 indices give
        // 2 triangles.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
        }
        // Needed for the refresh path too: the index upload below goes to the element buffer of
        // the vertex array that is bound.
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        gm.indexCount = static_cast<GLsizei>(indices.size());
        gm.revision = mesh.Revision();
        return gm;
    }

    void EvictStale() {
        // Sweeping every 300 frames keeps the cost low. A mesh last drawn in frame 299 goes at
        // frame 900, since 299 + 600 < 900; one last drawn in frame 300 waits until 1200. If a
        // released mesh is drawn again, Prepare uploads it anew.
        if (frame % 300 != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.lastUsed + EvictAfterFrames < frame) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws count instances of one mesh, starting at instance first of the shared buffer. GL ES
    // 3.0 has no draw call with a base instance, so the attribute pointers are moved instead: for
    // first = 3 they start at byte 3 x 116 = 348.
    void DrawMeshRun(const Mesh& mesh, size_t first, size_t count) {
        const GpuMesh& gm = Prepare(mesh);
        if (gm.indexCount == 0) return;
        glBindVertexArray(gm.vao);
        // glVertexAttribPointer records the buffer bound at the time of the call, so this has to
        // precede the pointers.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = sizeof(MeshInstance);
        size_t base = first * sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + (16 + c * 3) * sizeof(float)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 25 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats.drawCalls;
    }

    // Draws the items of `order` (uploaded from instance `base` on) as runs of one mesh.
    // With culling on, a run also keeps to one winding, so mirrored pieces cull right.
    void DrawRuns(const std::vector<uint32_t>& order, size_t base, bool cull) {
        size_t runStart = 0;
        auto sameRun = [&](uint32_t a, uint32_t b) {
            return scratchMesh[a] == scratchMesh[b] && (!cull || scratchMirrored[a] == scratchMirrored[b]);
        };
        // Runs one step past the end so that the last run is drawn as well; the size check comes
        // first and keeps order[k] in range. For meshes A, A, B, k = 2 draws two of A and k = 3
        // draws one of B. Only neighbours are joined, so a depth-sorted order is kept.
        for (size_t k = 1; k <= order.size(); ++k) {
            if (k < order.size() && sameRun(order[k], order[runStart])) continue;
            // Outward triangles wind clockwise on screen in this left-handed frame.
            if (cull) glFrontFace(scratchMirrored[order[runStart]] ? GL_CCW : GL_CW);
            // Positions in order match positions in the uploaded buffer, while the values in order
            // index the scratch vectors.
            DrawMeshRun(*scratchMesh[order[runStart]], base + runStart, k - runStart);
            runStart = k;
        }
    }

    // Filters the items, splits them into opaque and see-through, sorts each group, uploads both
    // into one buffer and draws the opaque ones first.
    void DrawMeshes(const DrawList& list, const Matrix4x4& viewProjection, const DrawCamera& cam) {
        scratch.clear();
        scratchMesh.clear();
        scratchDepth.clear();
        scratchMirrored.clear();
        opaque.clear();
        translucent.clear();
        const Vector3 forward = cam.Forward();
        for (const MeshDraw& item : list.Meshes()) {
            // The negated comparison also drops an alpha that is NaN.
            if (!item.mesh || item.mesh->indices.empty() || !(item.color.a > 0) || !Finite(item.world)) continue;
            MeshInstance inst;
            if (!NormalMatrix(item.world, inst.normal)) continue;
            std::copy(item.world.Data(), item.world.Data() + 16, inst.model);
            inst.color[0] = item.color.r;
            inst.color[1] = item.color.g;
            inst.color[2] = item.color.b;
            inst.color[3] = std::min(item.color.a, 1.0f);
            uint32_t index = static_cast<uint32_t>(scratch.size());
            scratch.push_back(inst);
            scratchMesh.push_back(item.mesh);
            // Distance of the object's origin along the viewing direction. See-through pieces are
            // therefore ordered by origin, not by their nearest point.
            scratchDepth.push_back(Vector3::Dot(item.world.Translation() - cam.position, forward));
            Vector3 c0 = item.world.Column(0), c1 = item.world.Column(1), c2 = item.world.Column(2);
            scratchMirrored.push_back(Vector3::Dot(c0, Vector3::Cross(c1, c2)) < 0);
            (item.color.a >= 1.0f ? opaque : translucent).push_back(index);
        }
        if (scratch.empty()) return;
        // Brings instances of one mesh together so that DrawRuns can draw them in one call; the
        // depth test makes their order irrelevant to the picture. Equal ids fall back to list
        // order, which keeps the result stable from frame to frame.
        std::sort(opaque.begin(), opaque.end(), [&](uint32_t a, uint32_t b) {
            uint64_t ia = scratchMesh[a]->Id(), ib = scratchMesh[b]->Id();
            return ia != ib ? ia < ib : a < b;
        });
        // Far to near, so nearer see-through pieces blend over farther ones.
        std::sort(translucent.begin(), translucent.end(), [&](uint32_t a, uint32_t b) {
            return scratchDepth[a] != scratchDepth[b] ? scratchDepth[a] > scratchDepth[b] : a < b;
        });
        // Opaque instances start at 0 and see-through ones at opaque.size(); the two DrawRuns
        // calls below pass exactly these bases.
        instances.clear();
        for (uint32_t i : opaque) instances.push_back(scratch[i]);
        for (uint32_t i : translucent) instances.push_back(scratch[i]);
        Upload(GL_ARRAY_BUFFER, instanceVbo, instanceCapacity, instances.data(),
               instances.size() * sizeof(MeshInstance));
        stats.meshInstances = static_cast<int>(instances.size());

        glUseProgram(meshProgram);
        glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, viewProjection.Data());
        // The light is defined relative to the camera, but the shader works with world-space
        // normals, so it is turned into world space here.
        Vector3 light = (cam.rotation * KeyLight).Normalized();
        Vector3 view = -forward;
        glUniform3f(meshLight, light.x, light.y, light.z);
        glUniform3f(meshView, view.x, view.y, view.z);
        glUniform3fv(meshSky, 1, Sky);
        glUniform3fv(meshGround, 1, Ground);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (!opaque.empty()) DrawRuns(opaque, 0, false);
        if (!translucent.empty()) {
            // Only the near side of a see-through piece: its far side would blend twice.
            glEnable(GL_BLEND);
            // See-through pieces are still hidden by opaque ones, but write no depth, so they
            // cannot cut out pieces or particles drawn after them.
            glDepthMask(GL_FALSE);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            DrawRuns(translucent, opaque.size(), true);
            glDisable(GL_CULL_FACE);
            // Restores GL's default winding, and the next line restores depth writes.
            glFrontFace(GL_CCW);
            glDepthMask(GL_TRUE);
        }
        // Unbinding keeps later element buffer bindings from altering a mesh's vertex array.
        glBindVertexArray(0);
    }

    // Runs after the meshes so that their depth can hide particles. Particles are blended in list
    // order, without sorting.
    void DrawParticles(const DrawList& list, const Matrix4x4& viewProjection, const DrawCamera& cam) {
        particles.clear();
        for (const ParticleDraw& p : list.Particles()) {
            if (!(p.size > 0) || !(p.color.a > 0)) continue;
            particles.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                                 {p.color.r, p.color.g, p.color.b, std::min(p.color.a, 1.0f)}});
        }
        if (particles.empty()) return;
        Upload(GL_ARRAY_BUFFER, particleVbo, particleCapacity, particles.data(),
               particles.size() * sizeof(ParticleInstance));
        glUseProgram(particleProgram);
        glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, viewProjection.Data());
        Vector3 right = cam.rotation * Vector3::Right(), up = cam.rotation * Vector3::Up();
        glUniform3f(particleRight, right.x, right.y, right.z);
        glUniform3f(particleUp, up.x, up.y, up.z);
        glEnable(GL_DEPTH_TEST);
        // Particles overlap as soft discs; if they wrote depth, the transparent corners of one
        // quad would cut into those behind it.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBindVertexArray(particleVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
        ++stats.drawCalls;
        stats.particles = static_cast<int>(particles.size());
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // Adds four corners, where bit 0 of k selects right and bit 1 selects top. The quad grows by
    // the pad, but hx and hy keep the true half size: for half.x = 50 the corners lie at 51,
    // leaving the shader a pixel outside the outline for its fade.
    void AddQuad(Vector2 center, Vector2 half, float radius, float rotationDeg, float mode, Color color) {
        const float pad = mode == ModeShape ? 1.0f : 0.0f;  // room for the anti-aliased edge
        const float a = rotationDeg * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
        uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        for (int k = 0; k < 4; ++k) {
            float lx = (k & 1 ? 1.0f : -1.0f) * (half.x + pad);
            float ly = (k & 2 ? 1.0f : -1.0f) * (half.y + pad);
            // Only the position is rotated. The local coordinates stay unrotated, so the shader
            // can treat the shape as an upright rectangle.
            UiVertex v{center.x + lx * c - ly * s, center.y + lx * s + ly * c, lx, ly, half.x, half.y,
                       radius, mode, 0, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}};
            uiVertices.push_back(v);
        }
    }

    // Uses the corner order of AddQuad, because both share one index pattern. Texture rows count
    // from the glyph's top, so the upper corners take v0. The local fields stay 0, as glyph mode
    // does not read them.
    void AddGlyph(const GlyphQuad& q, const uint8_t rgba[4]) {
        for (int k = 0; k < 4; ++k) {
            bool right = k & 1, top = k & 2;
            uiVertices.push_back({right ? q.x1 : q.x0, top ? q.y1 : q.y0, 0, 0, 0, 0, 0, ModeGlyph,
                                  right ? q.u1 : q.u0, top ? q.v0 : q.v1, {rgba[0], rgba[1], rgba[2], rgba[3]}});
        }
    }

    // Fills uiVertices in list order. There is no depth in this pass, so later items cover earlier
    // ones.
    void BuildUi(const DrawList& list) {
        uiVertices.clear();
        std::array<RoundedShape, HandShapeMax> hand;
        for (const UiDraw& item : list.Ui()) {
            if (!(item.color.a > 0)) continue;
            const ScreenRect& r = item.rect;
            Vector2 half{std::fabs(r.width) * 0.5f, std::fabs(r.height) * 0.5f};
            switch (item.shape) {
                case UiShape::Rect: {
                    if (half.x <= 0 || half.y <= 0) break;
                    // The radius cannot exceed the shorter half side: a 100 x 40 rectangle asking
                    // for 30 gets 20 and becomes a pill.
                    float radius = Mathf::Clamp(item.cornerRadius, 0.0f, std::min(half.x, half.y));
                    AddQuad(r.Center(), half, radius, item.rotation, ModeShape, item.color);
                    break;
                }
                case UiShape::Circle: {
                    // A circle is a square whose radius equals its half side. It takes the shorter
                    // side of the rectangle and is centred in it.
                    float radius = std::min(half.x, half.y);
                    if (radius > 0) AddQuad(r.Center(), {radius, radius}, radius, 0, ModeShape, item.color);
                    break;
                }
                case UiShape::SoftSpot:
                    // The width alone sets the size here; the height is ignored.
                    if (half.x > 0) AddQuad(r.Center(), {half.x, half.x}, 0, 0, ModeSoftSpot, item.color);
                    break;
                case UiShape::Hand: {
                    // Takes the rectangle's origin and height, and fills hand with n rounded
                    // shapes, each of which becomes a quad of its own.
                    int n = BuildHandShapes({r.x, r.y}, r.height, item.pressed, item.rotation, item.color, hand);
                    for (int i = 0; i < n; ++i) {
                        const RoundedShape& sh = hand[static_cast<size_t>(i)];
                        AddQuad(sh.center, sh.size * 0.5f, sh.cornerRadius, sh.rotation, ModeShape, sh.color);
                    }
                    break;
                }
                case UiShape::Text: {
                    // Without a font, text is left out while the other shapes still appear.
                    if (!font) break;
                    TextBlock block{r, item.pixelSize, item.align, item.wrap, item.bold};
                    const Color& col = item.color;
                    uint8_t rgba[4] = {ToByte(col.r), ToByte(col.g), ToByte(col.b), ToByte(col.a)};
                    TextLayout::Layout(*font, list.Text(item), block, [&](const GlyphQuad& q) { AddGlyph(q, rgba); });
                    break;
                }
            }
        }
    }

    void DrawUi(const DrawList& list) {
        BuildUi(list);
        size_t quads = uiVertices.size() / 4;
        if (quads == 0) return;
        // Bound before the index buffer is touched, since that binding belongs to the vertex
        // array.
        glBindVertexArray(uiVao);
        Upload(GL_ARRAY_BUFFER, uiVbo, uiVboCapacity, uiVertices.data(), uiVertices.size() * sizeof(UiVertex));
        // The indices depend only on the number of quads, so they are rebuilt just when more are
        // needed than before. Quad 2 gets 8, 9, 10 and 10, 9, 11: two triangles sharing the
        // diagonal of the corner order in AddQuad.
        if (quads > uiQuadCapacity) {
            uiQuadCapacity = std::max(quads, uiQuadCapacity * 2);
            uiIndices.clear();
            for (uint32_t q = 0; q < uiQuadCapacity; ++q) {
                uint32_t b = q * 4;
                uiIndices.insert(uiIndices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIndices.size() * sizeof(uint32_t)),
                         uiIndices.data(), GL_STATIC_DRAW);
        }
        glUseProgram(uiProgram);
        // UiVs divides pixel positions by this size to reach clip space.
        glUniform2f(uiScreen, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight));
        glUniform1i(uiAtlas, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // The interface covers the scene whatever depth the scene left behind.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.uiQuads = static_cast<int>(quads);
        glBindVertexArray(0);
    }

    // Links all three programs before checking them. On failure, the ones that did link are
    // deleted with the State. The uniform names must match the shader text: an unknown name yields
    // -1, and GL silently ignores values set there.
    bool CreatePrograms() {
        meshProgram = LinkProgram(MeshVs, MeshFs, "mesh");
        particleProgram = LinkProgram(ParticleVs, ParticleFs, "particle");
        uiProgram = LinkProgram(UiVs, UiFs, "interface");
        if (!meshProgram || !particleProgram || !uiProgram) return false;
        meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
        meshLight = glGetUniformLocation(meshProgram, "uLight");
        meshView = glGetUniformLocation(meshProgram, "uView");
        meshSky = glGetUniformLocation(meshProgram, "uSky");
        meshGround = glGetUniformLocation(meshProgram, "uGround");
        particleViewProjection = glGetUniformLocation(particleProgram, "uViewProjection");
        particleRight = glGetUniformLocation(particleProgram, "uRight");
        particleUp = glGetUniformLocation(particleProgram, "uUp");
        uiScreen = glGetUniformLocation(uiProgram, "uScreen");
        uiAtlas = glGetUniformLocation(uiProgram, "uAtlas");
        return true;
    }

    // Records the vertex layouts once. The dynamic buffers get no storage here; Upload allocates
    // it on first use.
    void CreateBuffers() {
        glGenBuffers(1, &instanceVbo);

        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleCornerVbo);
        glGenBuffers(1, &particleVbo);
        glBindVertexArray(particleVao);
        // Ordered for a triangle strip: bottom left, bottom right, top left, top right.
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
        // One step per particle, while the corner attribute advances per vertex.
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(4 * sizeof(float)));
        glVertexAttribDivisor(2, 1);

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        const GLsizei stride = sizeof(UiVertex);
        for (GLuint a = 0; a < 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 2, GL_FLOAT, GL_FALSE, stride, Offset(a * 2 * sizeof(float)));
        }
        glEnableVertexAttribArray(5);
        // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader.
        glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(UiVertex, rgba)));
        glBindVertexArray(0);
    }

    void CreateAtlas(const FontFiles& fonts) {
        font = FontAtlas::Load(fonts);
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // The atlas has one byte per texel. At GL's default alignment of 4, a width of 510 would
        // be read as rows of 512 bytes and the image would slant.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (font) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->Width(), font->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         font->Pixels().data());
        } else {
            // UiFs samples the atlas for every quad, even plain shapes, so a one-texel texture
            // stands in when there is no font.
            const uint8_t empty = 0;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
        }
        // GL's default minifying filter expects mipmaps; with only one level uploaded, the texture
        // would be incomplete. Linear filtering also gives glyph edges a smooth distance to work
        // with.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
};

GlesRenderer::GlesRenderer() = default;
GlesRenderer::~GlesRenderer() = default;

// Builds a new State, replacing an earlier one. A font that fails to load is not an error in
// itself: the renderer becomes ready and skips text.
bool GlesRenderer::Init(const FontFiles& fonts) {
    _state = std::make_unique<State>();
    if (!_state->CreatePrograms()) {
        _state.reset();
        return false;
    }
    _state->CreateBuffers();
    _state->CreateAtlas(fonts);
    // Also picks up an error that was already pending before this call.
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("Renderer: setting up GL objects failed (GL error " + std::to_string(err) + ")");
        _state.reset();
        return false;
    }
    _state->ready = true;
    return true;
}

bool GlesRenderer::IsReady() const { return _state && _state->ready; }

const RenderStats& GlesRenderer::LastStats() const {
    // A static object, so the returned reference outlives the call even before Init.
    static const RenderStats none;
    return _state ? _state->stats : none;
}

void GlesRenderer::Render(const DrawList& list) {
    if (!IsReady()) return;
    State& s = *_state;
    // Reset before the size check, so a frame with no area reports zeros and not the previous
    // frame's counts.
    s.stats = {};
    ++s.frame;
    const int w = list.screenWidth, h = list.screenHeight;
    if (w <= 0 || h <= 0) return;

    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);  // mirrored (negatively scaled) pieces stay visible
    // glClear obeys the depth mask, the colour mask and the scissor test, so all three are reset
    // before clearing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Alpha has its own factors so that an opaque background stays opaque: 0.5 drawn over 1 gives
    // 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Color& bg = list.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const DrawCamera& cam = list.camera;
    // A camera without a size or a depth range skips the scene; the interface is drawn all the
    // same.
    if (cam.cameraSize > 0 && cam.farClip > cam.nearClip) {
        float aspect = static_cast<float>(w) / static_cast<float>(h);
        Matrix4x4 viewProjection = cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
        s.DrawMeshes(list, viewProjection, cam);
        s.DrawParticles(list, viewProjection, cam);
    }
    s.DrawUi(list);
    // Comes last, because it erases map entries that drawing refers to.
    s.EvictStale();
}
