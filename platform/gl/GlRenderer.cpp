/*
 * Draws a frame with OpenGL from render lists built elsewhere. Init comes first: it makes the
 * shader programs, the flat vertex layout and the caches that the drawing code uses without
 * checking. Render chooses the frame buffer, has one pass filled per camera and hands it to
 * DrawPass, which sends meshes through DrawMesh and loose triangles through DrawFlat; the
 * interface reaches DrawFlat through DrawCanvases. These steps share the GL's own state (bound
 * buffer, viewport, depth writes, blending), so their order matters.
 */
#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlPrograms.h"
#include "platform/gl/GlTargetCache.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/math/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace cm {

// Defined here because the unique_ptr members need the complete program and cache types, which the
// header only forward-declares.
GlRenderer::GlRenderer() = default;

// The texture and target caches free their GL objects when the members are destroyed, after this
// body, so the context must stay current until the destructor has returned.
GlRenderer::~GlRenderer() {
  FreeSceneTarget();
  if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
  if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
  // The reader installed by Init captures this object and must not outlive it.
  RenderTarget::reader_ = nullptr;
}

// On false the caches are still null, so Render must not be called; the destructor copes, as it
// tests the flat buffer names before deleting.
bool GlRenderer::Init(std::string& error) {
  programs_ = std::make_unique<GlPrograms>();
  if (!programs_->Build(error)) return false;
  glGenVertexArrays(1, &flatVao_);
  glGenBuffers(1, &flatVbo_);
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glEnableVertexAttribArray(0);
  // The attribute numbers match the locations in kFlatVS. The last argument is a byte offset into
  // the buffer bound at this moment, which the vertex array remembers, so flatVbo_ has to be bound
  // first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glBindVertexArray(0);
#ifndef __EMSCRIPTEN__
  // A software rasteriser pays for every sample on the CPU (about twice the frame time under
  // Mesa's llvmpipe): there edges stay as they are.
  const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("SwiftShader") != std::string::npos;
  setScreenSamples(software ? 0 : 4);
#endif
  meshes_ = std::make_unique<GlMeshCache>();
  textures_ = std::make_unique<GlTextureCache>();
  targets_ = std::make_unique<GlTargetCache>();
  // Reading looks the target up with Find, so it never creates a frame buffer; a target no camera
  // has drawn to yet gives a texture in the clear colour. It leaves frame buffer 0 bound, which is
  // why the passes bind their own before drawing.
  RenderTarget::reader_ = [this](const RenderTarget& rt) -> std::shared_ptr<Texture> {
    const GlTargetCache::Entry* t = targets_->Find(rt);
    auto tex = Texture::Create(rt.width(), rt.height(), Color::clear());
    if (!t) return tex;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    tex->Apply();
    return tex;
  };
  return true;
}

// Blending, depth and culling are the caller's business. With texture 0 the vertex colours stand
// alone, and the white texture is bound only so that the sampler has something valid.
void GlRenderer::DrawFlat(const Matrix4x4& viewProj, unsigned texture, const std::vector<FlatVertex>& vertices) {
  if (vertices.empty()) return;
  const GlPrograms::FlatUniforms& u = programs_->flatU;
  glUseProgram(programs_->flat);
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);  // column-major like ours
  glUniform1i(u.hasTex, texture != 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : textures_->white());
  glUniform1i(u.tex, 0);
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  // Fresh storage on each call lets earlier draws still waiting in the GL keep their vertices,
  // though all calls share one buffer.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  triangles_ += static_cast<int>(vertices.size() / 3);
  glBindVertexArray(0);
}

// A count is granted in full or not at all: asking for 8 where the GL offers 4 gives 0, not 4, and
// 1 also gives 0. The scene buffer is dropped because ScreenTarget compares only sizes and would
// keep the old sample count.
void GlRenderer::setScreenSamples(int samples) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = samples >= 2 && maxSamples >= samples ? samples : 0;
  FreeSceneTarget();
}

void GlRenderer::setSceneScale(float scale) { sceneScale_ = std::clamp(scale, 0.25f, 1.0f); }

// Rounds to the nearest pixel: 1366 at scale 0.25 is 341.5 and gives 342. The minimum of 1 keeps
// the buffer's size valid when the screen reports a width of 0.
int GlRenderer::SceneWidth() const {
  return std::max(1, static_cast<int>(std::lround(Screen::width() * sceneScale_)));
}
int GlRenderer::SceneHeight() const {
  return std::max(1, static_cast<int>(std::lround(Screen::height() * sceneScale_)));
}

// Zeroing the names and sizes makes a second call harmless and has ScreenTarget build anew.
void GlRenderer::FreeSceneTarget() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  sceneWidth_ = sceneHeight_ = 0;
}

unsigned GlRenderer::ScreenTarget() {
  const bool scaled = sceneScale_ < 1;
  if (samples_ == 0 && !scaled) return 0;
  const int w = SceneWidth(), h = SceneHeight();
  if (sceneFbo_ && w == sceneWidth_ && h == sceneHeight_) return sceneFbo_;
  FreeSceneTarget();
  // A multisampled buffer resolves only onto one of its own size: a scaled scene has none.
  const int samples = scaled ? 0 : samples_;
  glGenRenderbuffers(1, &sceneColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  // With 0 samples this call makes ordinary single-sample storage, so one path serves both kinds
  // of buffer. Colour and depth must have the same sample count or the frame buffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Draw straight to the screen, at its own size, from now on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FreeSceneTarget();
    // Both settings are reset so that the next frame leaves by the early return above instead of
    // repeating the failed attempt.
    samples_ = 0;
    sceneScale_ = 1;
    return 0;
  }
  sceneWidth_ = w;
  sceneHeight_ = h;
  return sceneFbo_;
}

void GlRenderer::Render() {
  triangles_ = 0;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  screenFbo_ = ScreenTarget();
  // Read only after ScreenTarget, which sets the scale back to 1 when it fails.
  const bool scaled = screenFbo_ && sceneScale_ < 1;
  const int sw = screenFbo_ ? sceneWidth_ : Screen::width(), sh = screenFbo_ ? sceneHeight_ : Screen::height();
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glViewport(0, 0, sw, sh);
  // While the scissor test is on, a clear reaches only its rectangle.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  list_.Gather(Engine::current().scene());
  // With the main camera off (the result screen at a level's end) the sky still stands behind
  // the interface instead of the bare clear colour.
  if (!Camera::main()) {
    RenderList::BuildCanvases(true, overlay_);
    DrawCanvases(overlay_, sw, sh);
  }
  for (Camera* cam : Camera::allCameras()) {
    auto around = [cam](bool pre) {
      for (auto& b : cam->sceneObject()->behaviours())
        if (b->isShownAndEnabled()) Scene::Call(b.get(), pre ? "OnBeforeDraw" : "OnAfterDraw", [&] {
            pre ? b->OnBeforeDraw() : b->OnAfterDraw();
          });
    };
    // Called before BuildCamera, so what a behaviour changes on its camera is in time for this
    // pass. DrawPass reads RenderSettings directly, so a change to fog or light made here also
    // holds for later cameras unless the callback after the pass undoes it.
    around(true);
    list_.BuildCamera(*cam, pass_);
    DrawPass(pass_);
    around(false);
  }
  // The interface goes over the scene at the screen's own pixels: into the multisampled buffer
  // before its resolve, or onto the screen after a scaled scene is stretched there.
  RenderList::BuildCanvases(false, overlay_);
  if (!scaled) {
    // The last camera may have drawn into a render target, which would still be bound.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    DrawCanvases(overlay_, Screen::width(), Screen::height());
  }
  if (screenFbo_) {
    const int w = Screen::width(), h = Screen::height();
    // A blit is clipped by the scissor rectangle too.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Unscaled, both rectangles are equal, as a multisample resolve requires. Scaled, a 960x540
    // scene is stretched over 1920x1080 with smoothing.
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // Has to follow the blit, which would otherwise cover the interface.
  if (scaled) DrawCanvases(overlay_, Screen::width(), Screen::height());
  if (++frame_ % 300 == 0) {
    meshes_->Sweep();
    textures_->Sweep();
  }
}

// Sets the state it needs and ends with depth writes on, blending and culling off and polygons
// filled. The scissor test may stay on, so whatever draws next must set it.
void GlRenderer::DrawPass(const CameraPass& pass) {
  PixelRect vp = pass.viewport;
  int canvasW = Screen::width(), canvasH = Screen::height();
  if (pass.target) {
    glBindFramebuffer(GL_FRAMEBUFFER, targets_->Target(pass.target).fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    if (screenFbo_ && sceneScale_ < 1) {
      // The screen's pixel rectangle in the scaled buffer, edges rounded the same way.
      const float k = sceneScale_;
      // Edges are rounded rather than widths so that neighbouring views still meet. At scale 0.5,
      // views spanning 0 to 101 and 101 to 202 become 0 to 51 and 51 to 101; rounding each width
      // would give 51 twice and run past the buffer.
      const int x0 = static_cast<int>(std::lround(vp.x * k)), y0 = static_cast<int>(std::lround(vp.y * k));
      vp = {x0, y0, static_cast<int>(std::lround((vp.x + vp.width) * k)) - x0,
            static_cast<int>(std::lround((vp.y + vp.height) * k)) - y0};
      canvasW = sceneWidth_;
      canvasH = sceneHeight_;
    }
  }
  glViewport(vp.x, vp.y, vp.width, vp.height);
  if (pass.scissor) {
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  const Color bg = pass.background;
  switch (pass.clear) {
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
  // The backdrop canvases go behind everything the camera draws (and leave the scissor off).
  if (pass.hasBackdrop) {
    DrawCanvases(pass.backdrop, canvasW, canvasH);
    // DrawCanvases has set the viewport to the whole buffer.
    glViewport(vp.x, vp.y, vp.width, vp.height);
  }

  const GlPrograms::MeshUniforms& u = programs_->meshU;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // clockwise triangles face the viewer
  glPolygonMode(GL_FRONT_AND_BACK, pass.wireframe ? GL_LINE : GL_FILL);
  glUseProgram(programs_->mesh);
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, pass.viewProj.m);
  // The light turns with the camera's heading: whichever way the path leads, what the camera
  // faces is lit as on the first straight.
  const float heading = std::atan2(pass.forward.x, pass.forward.z) * Rad2Deg;
  // Only the turn about the vertical axis counts: forward (0, 0, 1) gives 0 degrees and (1, 0, 0)
  // gives 90, while pitch is ignored. The shader uses the direction without normalising it, hence
  // the unit length.
  Vector3 ld = (Quaternion::Euler(0, heading, 0) * RenderSettings::lightDirection).normalized();
  glUniform3f(u.lightDir, ld.x, ld.y, ld.z);
  const Color lc = RenderSettings::lightColor * RenderSettings::lightIntensity;
  const Color sky = RenderSettings::ambientSkyColor * RenderSettings::ambientIntensity;
  const Color ground = RenderSettings::ambientGroundColor * RenderSettings::ambientIntensity;
  glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
  glUniform3f(u.skyColor, sky.r, sky.g, sky.b);
  glUniform3f(u.groundColor, ground.r, ground.g, ground.b);
  glUniform3f(u.cameraPos, pass.position.x, pass.position.y, pass.position.z);
  // The numbers are those kMeshFS tests for; any mode besides Linear and Exponential becomes 3,
  // the squared falloff.
  int fogMode = !RenderSettings::fog ? 0 : RenderSettings::fogMode == FogMode::Linear ? 1
                : RenderSettings::fogMode == FogMode::Exponential ? 2 : 3;
  glUniform1i(u.fogMode, fogMode);
  Color fc = RenderSettings::fogColor;
  glUniform4f(u.fogColor, fc.r, fc.g, fc.b, fc.a);
  // In linear mode, with start 10 and end 50, a point at distance 30 keeps (50 - 30) / 40, half of
  // its own colour.
  glUniform3f(u.fogParams, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
  glUniform1i(u.tex, 0);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const MeshDraw& it : pass.opaque) DrawMesh(it);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent meshes are still tested against the opaque depth but write none, so they cannot
  // hide what is drawn after them. Among themselves they blend in list order.
  glDepthMask(GL_FALSE);
  for (const MeshDraw& it : pass.transparent) DrawMesh(it);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

  DrawFlat(pass.viewProj, 0, pass.ribbons);
  for (const QuadBatch& b : pass.sprites) DrawFlat(pass.viewProj, textures_->Id(b.texture), b.vertices);
  // Clearing depth obeys this mask: left off, the next pass or frame would keep the old depths.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Expects the mesh program to be in use, as glUniform calls go to the current program; DrawPass
// sees to that.
void GlRenderer::DrawMesh(const MeshDraw& it) {
  const GlMeshCache::Entry* g = meshes_->Upload(it.mesh);
  if (!g || g->count == 0) return;
  static const Material kDefault;
  const GlPrograms::MeshUniforms& u = programs_->meshU;
  const Material& m = it.material ? *it.material : kDefault;
  const Matrix4x4& model = it.model;
  // The inverse transpose keeps normals upright under uneven scale. Stretching x by 2 turns the
  // edge (1, -1, 0) into (2, -1, 0); its normal (1, 1, 0) must become (0.5, 1, 0), whereas the
  // model matrix would give (2, 1, 0), no longer perpendicular.
  Matrix4x4 nm = model.inverse().transpose();
  float n3[9] = {nm(0, 0), nm(1, 0), nm(2, 0), nm(0, 1), nm(1, 1), nm(2, 1), nm(0, 2), nm(1, 2), nm(2, 2)};
  glUniformMatrix4fv(u.model, 1, GL_FALSE, model.m);
  glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, n3);
  Color c = m.color();
  glUniform4f(u.color, c.r, c.g, c.b, c.a);
  // Emission may be set as a colour or as a vector.
  Vector4 e;
  // A colour wins when both forms are set.
  if (m.colors().count("_EmissionColor")) {
    const Color ec = m.GetColor("_EmissionColor");
    e = Vector4(ec.r, ec.g, ec.b, ec.a);
  } else if (m.HasProperty("_EmissionColor")) {
    e = m.GetVector("_EmissionColor");
  }
  glUniform4f(u.emission, e.x, e.y, e.z, e.w);
  glUniform1f(u.specular, m.GetFloat("_Specular"));
  // "_Pattern" (a number, 0 plain), "_Color2" and "_PatternScale": a pattern solid in the mesh.
  glUniform1i(u.pattern, static_cast<int>(m.GetFloat("_Pattern")));
  const Color c2 = m.GetColor("_Color2");
  glUniform4f(u.color2, c2.r, c2.g, c2.b, c2.a);
  glUniform1f(u.patternScale, m.HasProperty("_PatternScale") ? m.GetFloat("_PatternScale") : 1.0f);
  const bool lit = m.shader == "Lit" || m.shader == "Dissolve";
  glUniform1i(u.lit, lit);
  // An amount of 0 means wholly eaten away, so "not dissolving" needs a negative value.
  glUniform1f(u.dissolve, m.shader == "Dissolve" ? RenderList::DissolveAmount(m) : -1.0f);
  unsigned tex = m.mainTexture ? textures_->Id(m.mainTexture) : 0;
  glUniform1i(u.hasTex, tex != 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? tex : textures_->white());
  // Lit and dissolving meshes drop the faces turned away from the viewer, by the winding DrawPass
  // sets; other materials show both sides.
  if (lit)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  glBindVertexArray(g->vao);
  glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
  triangles_ += g->count / 3;
}

// Draws into whichever frame buffer is bound, in list order; width and height are that buffer's
// size. With a 1920 pixel wide screen and a 960 wide buffer, a quad at x = 960 lands on column
// 480.
void GlRenderer::DrawCanvases(const std::vector<QuadBatch>& batches, int width, int height) {
  // The quads are in screen pixels whatever the size of the buffer they go into.
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4x4 ortho = Matrix4x4::Ortho(0, w, 0, h, -1, 1);
  for (const QuadBatch& b : batches) DrawFlat(ortho, textures_->Id(b.texture), b.vertices);
  glDisable(GL_BLEND);
}

// Call it after Render and before the buffers are swapped, since a swap leaves the back buffer's
// contents undefined.
std::shared_ptr<Texture> GlRenderer::ReadScreen() const {
  auto tex = Texture::Create(Screen::width(), Screen::height(), Color::clear());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, Screen::width(), Screen::height(), GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
  tex->Apply();
  return tex;
}

}  // namespace cm
