#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Dropdown.h"
#include "platform/Image.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/LayoutRect.h"
#include "platform/RenderSettings.h"
#include "platform/RenderTexture.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/gl/GlShaders.h"

namespace cm {

namespace {
GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    return 0;
  }
  return p;
}

GLint U(GLuint prog, const char* name) { return glGetUniformLocation(prog, name); }

void SetMatrix(GLuint prog, const char* name, const Matrix4x4& m) {
  glUniformMatrix4fv(U(prog, name), 1, GL_FALSE, m.m);  // column-major like ours
}

bool Transparent(const Material& m) {
  return m.shader == "Transparent" || m.shader == "Sprite" || m.shader == "Line" || m.color().a < 0.999f;
}

bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }
}  // namespace

GlRenderer::~GlRenderer() {
  for (auto& [k, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [k, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
  if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (meshProgram_) glDeleteProgram(meshProgram_);
  if (flatProgram_) glDeleteProgram(flatProgram_);
  RenderTexture::reader_ = nullptr;
}

bool GlRenderer::Init(std::string& error) {
  meshProgram_ = Link(glsl::kMeshVS, glsl::kMeshFS, error);
  if (!meshProgram_) return false;
  flatProgram_ = Link(glsl::kFlatVS, glsl::kFlatFS, error);
  if (!flatProgram_) return false;
  // Looked up once: these are set for every mesh drawn.
  mesh_ = {U(meshProgram_, "uModel"), U(meshProgram_, "uNormalMat"), U(meshProgram_, "uColor"),
           U(meshProgram_, "uEmission"), U(meshProgram_, "uLit"),     U(meshProgram_, "uDissolve"),
           U(meshProgram_, "uHasTex")};
  glGenVertexArrays(1, &flatVao_);
  glGenBuffers(1, &flatVbo_);
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glBindVertexArray(0);
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  RenderTexture::reader_ = [this](const RenderTexture& rt) -> std::shared_ptr<Texture2D> {
    auto it = targets_.find(&rt);
    auto tex = Texture2D::Create(rt.width(), rt.height(), Color::clear());
    if (it == targets_.end()) return tex;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    tex->Apply();
    return tex;
  };
  return true;
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) return nullptr;
  GpuMesh& g = meshes_[mesh.get()];
  if (g.mesh.lock() != mesh) {  // new mesh, or a new one at a freed one's address
    g.mesh = mesh;
    g.version = ~0ull;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  if (g.version != mesh->version) {
    const size_t n = mesh->vertices.size();
    std::vector<float> data(n * 8, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      float* d = &data[i * 8];
      d[0] = mesh->vertices[i].x;
      d[1] = mesh->vertices[i].y;
      d[2] = mesh->vertices[i].z;
      if (i < mesh->normals.size()) {
        d[3] = mesh->normals[i].x;
        d[4] = mesh->normals[i].y;
        d[5] = mesh->normals[i].z;
      }
      if (i < mesh->uv.size()) {
        d[6] = mesh->uv[i].x;
        d[7] = mesh->uv[i].y;
      }
    }
    // Indices that point past the vertices would read outside the buffer: drop such triangles.
    std::vector<uint32_t> idx;
    idx.reserve(mesh->triangles.size());
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
      int32_t a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
      if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
      idx.insert(idx.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.count = static_cast<int>(idx.size());
    g.version = mesh->version;
  }
  return &g;
}

unsigned GlRenderer::TextureId(const std::shared_ptr<Texture2D>& tex) {
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return whiteTexture_;
  GpuTexture& g = textures_[tex.get()];
  if (g.texture.lock() != tex) {
    g.texture = tex;
    g.version = ~0ull;
  }
  if (!g.id) glGenTextures(1, &g.id);
  if (g.version != tex->version()) {
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = tex->version();
  }
  return g.id;
}

GlRenderer::GpuTarget* GlRenderer::Target(const std::shared_ptr<RenderTexture>& rt) {
  GpuTarget& g = targets_[rt.get()];
  if (g.target.lock() != rt || g.width != rt->width() || g.height != rt->height()) {
    if (g.fbo) {
      glDeleteFramebuffers(1, &g.fbo);
      glDeleteTextures(1, &g.color);
      glDeleteRenderbuffers(1, &g.depth);
    }
    g.target = rt;
    g.width = rt->width();
    g.height = rt->height();
    glGenFramebuffers(1, &g.fbo);
    glGenTextures(1, &g.color);
    glBindTexture(GL_TEXTURE_2D, g.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("render texture is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  return &g;
}

void GlRenderer::PushQuad(const Vector3 c[4], const Vector4& uv, Color color) {
  // Corners in order bottom-left, bottom-right, top-right, top-left.
  FlatVertex v[4] = {{c[0], color, {uv.x, uv.y}},
                     {c[1], color, {uv.z, uv.y}},
                     {c[2], color, {uv.z, uv.w}},
                     {c[3], color, {uv.x, uv.w}}};
  flat_.insert(flat_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlRenderer::FlushFlat(const Matrix4x4& viewProj, unsigned texture) {
  if (flat_.empty()) return;
  glUseProgram(flatProgram_);
  SetMatrix(flatProgram_, "uViewProj", viewProj);
  glUniform1i(U(flatProgram_, "uHasTex"), texture != 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
  glUniform1i(U(flatProgram_, "uTex"), 0);
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat_.size() * sizeof(FlatVertex)), flat_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(flat_.size()));
  triangles_ += static_cast<int>(flat_.size() / 3);
  glBindVertexArray(0);
  flat_.clear();
}

void GlRenderer::Render() {
  triangles_ = 0;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::width(), Screen::height());
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* cam : Camera::allCameras()) {
    auto around = [cam](bool pre) {
      for (auto& b : cam->sceneObject()->behaviours())
        if (b->isActiveAndEnabled()) Scene::Call(b.get(), pre ? "OnBeforeDraw" : "OnAfterDraw", [&] {
            pre ? b->OnBeforeDraw() : b->OnAfterDraw();
          });
    };
    around(true);
    DrawCamera(*cam);
    around(false);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawCanvases(false);
  if (++frame_ % 300 == 0) Sweep();
}

void GlRenderer::DrawCamera(Camera& cam) {
  int w = Screen::width(), h = Screen::height();
  if (cam.targetTexture) {
    GpuTarget* t = Target(cam.targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    w = t->width;
    h = t->height;
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int x = static_cast<int>(cam.rect.x * w), y = static_cast<int>(cam.rect.y * h);
    int vw = static_cast<int>(cam.rect.width * w), vh = static_cast<int>(cam.rect.height * h);
    glViewport(x, y, vw, vh);
    glScissor(x, y, vw, vh);
    glEnable(GL_SCISSOR_TEST);
  }
  Color bg = cam.backgroundColor;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  // Canvases ordered below zero are the main camera's backdrop: drawn after its clear, behind
  // everything it draws.
  if (&cam == Camera::main() && !cam.targetTexture) {
    DrawCanvases(true);
    int x = static_cast<int>(cam.rect.x * w), y = static_cast<int>(cam.rect.y * h);
    glViewport(x, y, static_cast<int>(cam.rect.width * w), static_cast<int>(cam.rect.height * h));
  }
  const Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  const Vector3 camPos = cam.transform()->position();
  const Vector3 camFwd = cam.transform()->forward();

  struct Item {
    MeshRenderer* r;
    std::shared_ptr<Mesh> mesh;
    float dist;
  };
  std::vector<Item> opaque, transparent;
  std::vector<LineRenderer*> lines;
  std::vector<SpriteRenderer*> sprites;
  Engine::current().scene().ForEachActive([&](Behaviour* b) {
    int layer = b->sceneObject()->layer;
    if (!InMask(cam.cullingMask, layer)) return;
    if (auto* mr = dynamic_cast<MeshRenderer*>(b)) {
      auto* mf = b->sceneObject()->GetBehaviour<MeshFilter>();
      if (!mf || !mf->sharedMesh) return;
      float d = Vector3::Dot(mr->transform()->position() - camPos, camFwd);
      Material* m = mr->sharedMaterial.get();
      (m && Transparent(*m) ? transparent : opaque).push_back({mr, mf->sharedMesh, d});
    } else if (auto* lr = dynamic_cast<LineRenderer*>(b)) {
      lines.push_back(lr);
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(b)) {
      sprites.push_back(sr);
    }
  });
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.dist > b.dist; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // clockwise triangles face the viewer
  glPolygonMode(GL_FRONT_AND_BACK, RenderSettings::wireframe ? GL_LINE : GL_FILL);
  glUseProgram(meshProgram_);
  SetMatrix(meshProgram_, "uViewProj", viewProj);
  Vector3 ld = RenderSettings::lightDirection.normalized();
  glUniform3f(U(meshProgram_, "uLightDir"), ld.x, ld.y, ld.z);
  Color lc = RenderSettings::lightColor, amb = RenderSettings::ambientLight;
  glUniform3f(U(meshProgram_, "uLightColor"), lc.r, lc.g, lc.b);
  glUniform3f(U(meshProgram_, "uAmbient"), amb.r, amb.g, amb.b);
  glUniform3f(U(meshProgram_, "uCameraPos"), camPos.x, camPos.y, camPos.z);
  int fogMode = !RenderSettings::fog ? 0 : RenderSettings::fogMode == FogMode::Linear ? 1
                : RenderSettings::fogMode == FogMode::Exponential ? 2 : 3;
  glUniform1i(U(meshProgram_, "uFogMode"), fogMode);
  Color fc = RenderSettings::fogColor;
  glUniform4f(U(meshProgram_, "uFogColor"), fc.r, fc.g, fc.b, fc.a);
  glUniform3f(U(meshProgram_, "uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
              RenderSettings::fogDensity);
  glUniform1i(U(meshProgram_, "uTex"), 0);

  auto drawMesh = [&](const Item& it) {
    GpuMesh* g = Upload(it.mesh);
    if (!g || g->count == 0) return;
    static const Material kDefault;
    const Material& m = it.r->sharedMaterial ? *it.r->sharedMaterial : kDefault;
    Matrix4x4 model = it.r->transform()->localToWorldMatrix();
    Matrix4x4 nm = model.inverse().transpose();
    float n3[9] = {nm(0, 0), nm(1, 0), nm(2, 0), nm(0, 1), nm(1, 1), nm(2, 1), nm(0, 2), nm(1, 2), nm(2, 2)};
    glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, model.m);
    glUniformMatrix3fv(mesh_.normalMat, 1, GL_FALSE, n3);
    Color c = m.color();
    glUniform4f(mesh_.color, c.r, c.g, c.b, c.a);
    Color e = m.colors().count("_EmissionColor") ? m.GetColor("_EmissionColor") : Color(0, 0, 0, 0);
    glUniform4f(mesh_.emission, e.r, e.g, e.b, e.a);
    glUniform1i(mesh_.lit, m.shader == "Lit" || m.shader == "Dissolve");
    glUniform1f(mesh_.dissolve, m.shader == "Dissolve" ? m.GetFloat("_Amount") : -1.0f);
    unsigned tex = m.mainTexture ? TextureId(m.mainTexture) : 0;
    glUniform1i(mesh_.hasTex, tex != 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
    if (m.shader == "Lit" || m.shader == "Dissolve")
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    triangles_ += g->count / 3;
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Item& it : opaque) drawMesh(it);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Item& it : transparent) drawMesh(it);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

  // Lines: camera-facing ribbons built on the CPU.
  for (LineRenderer* lr : lines) {
    const auto& pts = lr->positions();
    if (pts.size() < 2) continue;
    Color tint = lr->sharedMaterial ? lr->sharedMaterial->color() : Color::white();
    std::vector<Vector3> world(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) world[i] = lr->useWorldSpace ? pts[i] : lr->transform()->TransformPoint(pts[i]);
    if (lr->loop) world.push_back(world.front());
    const size_t segs = world.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
      float t0 = static_cast<float>(i) / segs, t1 = static_cast<float>(i + 1) / segs;
      Vector3 a = world[i], b = world[i + 1];
      Vector3 view = cam.orthographic ? -camFwd : (camPos - (a + b) * 0.5f);
      Vector3 side = Vector3::Cross(b - a, view).normalized();
      float w0 = Scalar::LerpUnclamped(lr->startWidth, lr->endWidth, t0) * 0.5f;
      float w1 = Scalar::LerpUnclamped(lr->startWidth, lr->endWidth, t1) * 0.5f;
      Color c0 = Color::Lerp(lr->startColor, lr->endColor, t0) * tint;
      Color c1 = Color::Lerp(lr->startColor, lr->endColor, t1) * tint;
      FlatVertex v[4] = {{a - side * w0, c0, {0, 0}}, {b - side * w1, c1, {1, 0}},
                         {b + side * w1, c1, {1, 1}}, {a + side * w0, c0, {0, 1}}};
      flat_.insert(flat_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
  }
  FlushFlat(viewProj, 0);
  for (SpriteRenderer* sr : sprites) {
    if (!sr->sprite) continue;
    Bounds b = sr->sprite->bounds();
    Vector3 mn = b.min(), mx = b.max();
    if (sr->flipX) std::swap(mn.x, mx.x);
    if (sr->flipY) std::swap(mn.y, mx.y);
    Transform* t = sr->transform();
    Vector3 c[4] = {t->TransformPoint({mn.x, mn.y, 0}), t->TransformPoint({mx.x, mn.y, 0}),
                    t->TransformPoint({mx.x, mx.y, 0}), t->TransformPoint({mn.x, mx.y, 0})};
    PushQuad(c, sr->sprite->uv(), sr->color);
    FlushFlat(viewProj, TextureId(sr->sprite->texture));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawCanvases(bool backdrop) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  glViewport(0, 0, Screen::width(), Screen::height());
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4x4 ortho = Matrix4x4::Ortho(0, w, 0, h, -1, 1);
  Canvas::ForceUpdateCanvases();
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::all())
    if ((c->sortingOrder < 0) == backdrop) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  unsigned batchTex = 0;
  auto use = [&](unsigned tex) {
    if (tex != batchTex) {
      FlushFlat(ortho, batchTex);
      batchTex = tex;
    }
  };
  auto quad = [&](const Rect& r, const Vector4& uv, Color c) {
    Vector3 q[4] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0}};
    PushQuad(q, uv, c);
  };
  std::vector<Dropdown*> openLists;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->activeInHierarchy()) return;
    // A control tints its target graphic by state (pressed, disabled).
    auto tintOf = [o](const Graphic* g) {
      Color t = Color::white();
      if (auto* sel = o->GetBehaviour<Selectable>())
        if (sel->targetGraphic.get() == g || !sel->targetGraphic) t = sel->tint();
      return t;
    };
    for (auto& b : o->behaviours()) {
      if (auto* dd = dynamic_cast<Dropdown*>(b.get()); dd && dd->isExpanded() && dd->isActiveAndEnabled())
        openLists.push_back(dd);
      if (!b->isActiveAndEnabled()) continue;
      if (auto* img = dynamic_cast<Image*>(b.get())) {
        const auto& sp = img->activeSprite();
        Rect full = img->rectTransform() ? img->rectTransform()->screenRect() : Rect{};
        Vector4 uv = sp ? sp->uv() : Vector4(0, 0, 1, 1);
        Rect r = full;
        if (img->type == Image::Type::Filled) {
          r = img->filledScreenRect();
          // Crop the texture coordinates with the rectangle so the picture is cut, not squeezed.
          if (full.width > 0 && full.height > 0) {
            float u0 = (r.xMin() - full.xMin()) / full.width, u1 = (r.xMax() - full.xMin()) / full.width;
            float v0 = (r.yMin() - full.yMin()) / full.height, v1 = (r.yMax() - full.yMin()) / full.height;
            uv = {Scalar::LerpUnclamped(uv.x, uv.z, u0), Scalar::LerpUnclamped(uv.y, uv.w, v0),
                  Scalar::LerpUnclamped(uv.x, uv.z, u1), Scalar::LerpUnclamped(uv.y, uv.w, v1)};
          }
        }
        if (r.width <= 0 || r.height <= 0 || img->color.a <= 0) continue;
        use(sp && sp->texture ? TextureId(sp->texture) : whiteTexture_);
        quad(r, uv, img->color * tintOf(img));
      } else if (auto* txt = dynamic_cast<Text*>(b.get())) {
        if (txt->text.empty() || txt->color.a <= 0) continue;
        const auto& font = txt->activeFont();
        if (!font || font->empty()) continue;
        use(TextureId(font->atlas()));
        for (const GlyphQuad& g : txt->Layout()) quad(g.screen, g.uv, txt->color);
      }
    }
    for (Transform* c : o->transform()->children()) visit(c->sceneObject());
  };
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled()) visit(c->sceneObject());
  // Open drop-down lists float above everything else.
  const auto& font = Font::Default();
  for (Dropdown* dd : openLists) {
    for (int i = 0; i < static_cast<int>(dd->options.size()); ++i) {
      Rect r = dd->optionScreenRect(i);
      use(whiteTexture_);
      quad(r, {0, 0, 1, 1}, i == dd->value ? Color(0.85f, 0.9f, 1.0f) : Color::white());
      if (font && !font->empty()) {
        use(TextureId(font->atlas()));
        Rect box{r.x + r.height * 0.3f, r.y, r.width - r.height * 0.6f, r.height};
        for (const GlyphQuad& g : font->Layout(dd->options[i].text, r.height * 0.5f, box, TextAnchor::MiddleLeft, false))
          quad(g.screen, g.uv, Color(0.2f, 0.2f, 0.2f));
      }
    }
  }
  FlushFlat(ortho, batchTex);
  glDisable(GL_BLEND);
}

std::shared_ptr<Texture2D> GlRenderer::ReadScreen() const {
  auto tex = Texture2D::Create(Screen::width(), Screen::height(), Color::clear());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, Screen::width(), Screen::height(), GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
  tex->Apply();
  return tex;
}

void GlRenderer::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      glDeleteVertexArrays(1, &it->second.vao);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cm
