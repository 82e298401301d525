/*
 * Turns labels, canvas graphics and debug lines into shaped quads in one shared batch, then draws
 * them with one Flush per public draw call. The Add methods only append vertices, and since depth
 * testing is off while drawing, the order of adding is the order of painting. Laying out text can
 * bake glyphs into the font's atlas on the CPU, so the texture is brought up to date in Flush,
 * after the batch is built. Init must succeed with a GL context current before anything is drawn,
 * and DrawLabels must run before DrawCanvases for the interface to cover the labels.
 */
#include "engine/render/UiRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/ui/Pictures.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteLook.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldText.h"
#include "engine/view/TextMetrics.h"

namespace {

constexpr float outlineWidth = 2.6f;  // font pixels at bake size
constexpr float labelOutlineWidth = 4.0f;
using Style = QuadBatch::Style;

// There is no divide by w, so the matrix must be affine, as node transforms and the lip's
// translation are.
glm::vec3 Apply(const glm::mat4& m, glm::vec2 p) { return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)); }

}  // namespace

std::string UiRenderer::FontPath() { return TextMetrics::FontPath(); }

UiRenderer::~UiRenderer() {
  // Zero means Init never got as far as creating the texture. Otherwise the GL context must still
  // be current here.
  if (atlas) glDeleteTextures(1, &atlas);
}

bool UiRenderer::Init(bool es, std::string* error) {
  if (!shader.Build("interface", Shaders::quadVertex, Shaders::quadFragment, es, error)) return false;
  std::string fontError;
  if (!font.Load(FontPath(), &fontError)) Debug::LogError(fontError + "; texts are not drawn");
  // Storage is allocated once with no pixels, and UploadAtlas fills it later. The linear minifying
  // filter matters: GL's default one expects mipmaps, and without them the texture would be
  // incomplete.
  glGenTextures(1, &atlas);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are one byte per pixel, so GL must not assume its default padding to four bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::atlasSize, Font::atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  return true;
}

void UiRenderer::UploadAtlas() {
  glActiveTexture(GL_TEXTURE0);
  // Bound before the early return because the draw that follows samples the atlas even when no
  // glyph has changed.
  glBindTexture(GL_TEXTURE_2D, atlas);
  if (!font.TakeAtlasChanged()) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::atlasSize, Font::atlasSize, GL_RED, GL_UNSIGNED_BYTE,
                  font.AtlasPixels().data());
}

// Clearing at the end lets labels and canvases share the batch without drawing anything twice. An
// empty batch returns before any GL work.
void UiRenderer::Flush(const glm::mat4& matrix, DrawStats& stats) {
  if (batch.Empty()) return;
  shader.Use();
  UploadAtlas();  // after the batch is built: laying text out may have baked new glyphs
  shader.Set("uAtlas", 0);
  shader.Set("uSdfScale", Font::DistanceScale());
  batch.Draw(shader, matrix, stats);
  batch.Clear();
}

// Over the world and under the interface, where the screen layout put them, each with a
// dark outline so it reads on grass, water and roofs alike.
void UiRenderer::DrawLabels(const std::vector<ScreenLayout::Label>& labels, glm::ivec2 screen, DrawStats& stats) {
  if (labels.empty()) return;
  for (const ScreenLayout::Label& label : labels) {
    // Label rectangles are already in screen pixels, hence the identity matrix. The label's own
    // alpha multiplies that of its text colour.
    const auto quads = TextLayout::Arrange(font, label.runs, TextAlignment::middleCenter, label.rect.min, label.rect.size);
    AddGlyphs(quads, glm::mat4(1.0f), label.label->color * glm::vec4(1.0f, 1.0f, 1.0f, label.alpha), labelOutlineWidth);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so that coverage adds up: half-opaque over opaque gives
  // 0.5 + 1 * 0.5 = 1. With GL_SRC_ALPHA it would give 0.25 + 0.5 = 0.75 and leave the target
  // partly see-through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // One unit is one pixel, with the origin at the bottom left and y up. The deep z range keeps
  // tilted or offset canvas nodes from being clipped.
  Flush(glm::ortho(0.0f, float(screen.x), 0.0f, float(screen.y), -10000.0f, 10000.0f), stats);
  glEnable(GL_DEPTH_TEST);
}

void UiRenderer::DrawCanvases(glm::ivec2 screen, const std::vector<std::string>& overlayLines, DrawStats& stats) {
  if (UISystem* ui = UISystem::Get()) {
    for (const Graphic* graphic : ui->GraphicsInDrawOrder()) {
      // Graphics of other types are passed over. Keeping images and texts in a single batch
      // preserves their back-to-front order.
      if (const auto* image = dynamic_cast<const Image*>(graphic)) AddImage(*image);
      else if (const auto* text = dynamic_cast<const Text*>(graphic)) AddText(*text);
    }
  }
  if (!overlayLines.empty()) AddOverlay(screen, overlayLines);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Flush(glm::ortho(0.0f, float(screen.x), 0.0f, float(screen.y), -10000.0f, 10000.0f), stats);
  glEnable(GL_DEPTH_TEST);
}

// The visible part of the image (all of it, or its fill) as a fan; the shader cuts the
// sprite's shape out of it.
void UiRenderer::AddImage(const Image& image) {
  const glm::vec4 color = image.DrawColor();
  // AddPicture returns true when the sprite names a picture, which then replaces the flat shape
  // below.
  if (color.a <= 0.0f || AddPicture(image)) return;
  const SpriteLook look = SpriteLook::Of(image.sprite);
  const LocalRect rect = look.keepsSquare ? image.DrawRect(glm::vec2(1.0f)) : image.PixelAdjustedRect();
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  const std::vector<glm::vec2> fan = image.FillShape();
  if (fan.size() < 3) return;
  const glm::mat4 toScreen = image.node->LocalToWorld();
  // Packed per vertex as shape kind, half width, half height and radius, in the same node units as
  // the uvs from AddFan.
  const glm::vec4 shape(float(look.shape), rect.size * 0.5f, look.RadiusFor(image.sprite, rect.size));
  // A see-through button would show its lip through itself.
  if (look.hasLip && color.a >= 0.99f) {
    // The lip drops by 8% of the height, at most 10 units: 4.8 for a button 60 high, 10 for one
    // 200 high. It is added first so the face covers all but its lower edge, and moved in node
    // space so it follows the button's rotation and scale.
    const glm::vec2 lip(0.0f, -std::min(10.0f, rect.size.y * 0.08f));
    AddFan(fan, rect, toScreen * glm::translate(glm::mat4(1.0f), glm::vec3(lip, 0.0f)), shape,
           glm::vec4(glm::vec3(color) * 0.7f, color.a));
  }
  AddFan(fan, rect, toScreen, shape, color);
}

// A fan of points in the rect's 0..1 square, as triangles whose uvs run from the rect's centre.
void UiRenderer::AddFan(const std::vector<glm::vec2>& fan, const LocalRect& rect, const glm::mat4& toScreen,
                        const glm::vec4& shape, const glm::vec4& color) {
  auto vertex = [&](glm::vec2 p01) {
    const glm::vec2 local = rect.min + p01 * rect.size;
    return QuadBatch::Vertex{Apply(toScreen, local), local - rect.Center(), color, shape};
  };
  // Every triangle shares point 0, so five points give (0,1,2), (0,2,3) and (0,3,4). Writing i + 1
  // < size also avoids unsigned wrap-around on an empty fan.
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    batch.Add(vertex(fan[0]));
    batch.Add(vertex(fan[i]));
    batch.Add(vertex(fan[i + 1]));
  }
}

// A picture fills the largest square of the image's rectangle; it is not cut by a fill.
bool UiRenderer::AddPicture(const Image& image) {
  if (!Pictures::Find(image.sprite)) return false;
  const LocalRect rect = image.PixelAdjustedRect();
  const float side = std::min(rect.size.x, rect.size.y);
  // Picture coordinates run from -1 to 1 across the square. In a 100 by 60 rectangle the unit is
  // 30, so a mark at x 0.5 sits 15 units right of the centre. A rectangle with no area draws
  // nothing but still counts as handled.
  if (side > 0.0f) AddMarks(image.sprite, image.node->LocalToWorld(), rect.Center(), side * 0.5f, image.DrawColor(), 0);
  return true;
}

void UiRenderer::AddMarks(const std::string& picture, const glm::mat4& toScreen, glm::vec2 centre, float unit,
                          const glm::vec4& tint, int depth) {
  const std::vector<Pictures::Mark>* marks = Pictures::Find(picture);
  // Pictures can contain pictures, and the depth limit ends one that leads back to itself. Depths
  // 0 to 3 are drawn.
  if (!marks || depth > 3) return;
  for (const Pictures::Mark& mark : *marks) {
    const glm::vec2 at = centre + mark.centre * unit;
    if (mark.kind == Pictures::Kind::picture) {
      // A nested picture is scaled by half.x alone, so it stays square, and it inherits the tint
      // unchanged.
      AddMarks(mark.name, toScreen, at, unit * mark.half.x, tint, depth + 1);
    } else if (mark.kind == Pictures::Kind::text) {
      // Half the height is stored, so 0.3 at a unit of 30 gives text of size 18. The box of no
      // size below centres it on the point.
      const std::vector<TextRun> runs{{mark.name, mark.half.y * 2.0f * unit, 0}};
      const auto quads = TextLayout::Arrange(font, runs, TextAlignment::middleCenter, at, glm::vec2(0.0f));
      AddGlyphs(quads, toScreen, tint * glm::vec4(mark.color, 1.0f), outlineWidth);
    } else {
      // The grown copy goes underneath first. It takes only the tint's alpha, so tinting a picture
      // recolours its fills and not its outlines.
      if (mark.outlined) AddMark(mark, toScreen, at, unit, Pictures::outline * unit, glm::vec4(Pictures::outlineColor, tint.a));
      AddMark(mark, toScreen, at, unit, 0.0f, tint * glm::vec4(mark.color, 1.0f));
    }
  }
}

// One flat mark, grown by `grow` node units on every side (its outline).
void UiRenderer::AddMark(const Pictures::Mark& mark, const glm::mat4& toScreen, glm::vec2 at, float unit, float grow,
                         const glm::vec4& color) {
  using Kind = Pictures::Kind;
  const glm::vec2 half = mark.half * unit + grow;
  QuadBatch::Style style{QuadBatch::Shape::roundedRect, half, mark.radius * unit + grow};
  if (mark.kind == Kind::disc) style.radius = std::min(half.x, half.y);
  if (mark.kind == Kind::ring || mark.kind == Kind::halfRing) {
    style.shape = mark.kind == Kind::ring ? QuadBatch::Shape::ring : QuadBatch::Shape::halfRing;
    // For rings the radius is the band's thickness, and an outline must widen it both outward and
    // inward. A band from 6 to 10 grown by 1 runs from 5 to 11: thickness 4 becomes 6.
    style.radius = mark.radius * unit + 2.0f * grow;
  }
  if (mark.kind == Kind::triangle) style.shape = QuadBatch::Shape::arrow;
  // Only the quad gets larger. The style keeps the true half size, so the shape itself does not
  // grow.
  const glm::vec2 reach = half + 1.5f;  // room for the shape's soft edge
  const float a = glm::radians(mark.angle);
  // glm takes columns, so positive angles turn counter-clockwise with y up: 90 degrees takes (1,
  // 0) to (0, 1).
  const glm::mat2 turn(std::cos(a), std::sin(a), -std::sin(a), std::cos(a));
  const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  glm::vec3 corners[4];
  glm::vec2 uvs[4];
  for (int i = 0; i < 4; ++i) {
    uvs[i] = signs[i] * reach;
    // Only the positions are turned. The uvs stay in the mark's own axes, which is what makes the
    // shape appear rotated.
    corners[i] = Apply(toScreen, at + turn * uvs[i]);
  }
  batch.AddQuad(corners, uvs, color, style);
}

void UiRenderer::AddText(const Text& text) {
  const glm::vec4 color = text.DrawColor();
  if (color.a <= 0.0f || text.text.empty()) return;
  const LocalRect rect = text.PixelAdjustedRect();
  const auto quads = TextLayout::Arrange(font, FittedRuns(text), text.alignment, rect.min, rect.size);
  AddGlyphs(quads, text.node->LocalToWorld(), color, outlineWidth);
}

// Keyed by the text's address, but a hit needs every input to match, so a new text at an
// old address is fitted afresh.
const std::vector<TextRun>& UiRenderer::FittedRuns(const Text& text) {
  if (!text.wrap && !text.bestFit) return text.Runs();
  constexpr size_t keepAtMost = 4096;
  // Entries of destroyed texts are not removed one by one, so the whole map is dropped once it
  // grows past the limit. This must come before the lookup, and a later call may invalidate a
  // reference returned earlier.
  if (fitted.size() > keepAtMost) fitted.clear();
  Fitted& f = fitted[&text];
  const glm::vec2 box = text.PixelAdjustedRect().size;
  const bool same = f.text == text.text && f.fontSize == text.fontSize && f.minFontSize == text.minFontSize &&
                    f.box == box && f.wrap == text.wrap && f.bestFit == text.bestFit && f.rich == text.richText &&
                    !f.runs.empty();
  // Values follow the member order of Fitted. Anything new that affects fitting must be stored and
  // compared too, or stale runs would be reused. Colour and alignment are left out because AddText
  // applies them after fitting.
  if (!same) f = {text.text, text.fontSize, text.minFontSize, box, text.wrap, text.bestFit, text.richText,
         TextFit::ForText(font, text)};
  return f.runs;
}

void UiRenderer::AddGlyphs(const std::vector<GlyphQuad>& quads, const glm::mat4& toScreen, const glm::vec4& color,
                           float outline) {
  // For text the style's radius slot carries the outline width, and the half size is left at zero.
  const Style style{QuadBatch::Shape::text, glm::vec2(0.0f), outline};
  for (const GlyphQuad& q : quads) {
    const glm::vec3 corners[4] = {Apply(toScreen, q.min), Apply(toScreen, {q.max.x, q.min.y}), Apply(toScreen, q.max),
                                  Apply(toScreen, {q.min.x, q.max.y})};
    // The atlas runs top-down while glyph boxes run bottom-up.
    const glm::vec2 uvs[4] = {{q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}, q.uvMin};
    batch.AddQuad(corners, uvs, color, style);
  }
}

void UiRenderer::AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, float radius) {
  const glm::vec2 half = (max - min) * 0.5f;
  const glm::vec3 corners[4] = {{min, 0.0f}, {max.x, min.y, 0.0f}, {max, 0.0f}, {min.x, max.y, 0.0f}};
  // Measured from the centre, in the same units as the half size and radius.
  const glm::vec2 uvs[4] = {-half, {half.x, -half.y}, half, {-half.x, half.y}};
  batch.AddQuad(corners, uvs, color, {QuadBatch::Shape::roundedRect, half, radius});
}

void UiRenderer::AddOverlay(glm::ivec2 screen, const std::vector<std::string>& lines) {
  constexpr float size = 22.0f, margin = 10.0f;
  float width = 0.0f;
  for (const std::string& line : lines) width = std::max(width, font.TextWidth(line) * size / font.LineHeight());
  const float top = float(screen.y) - margin;
  // Three lines on a screen 720 high give a top of 710 and a bottom of 710 - 66 - 20 = 624. The
  // text box then spans 634 to 700, exactly three lines of 22.
  const float bottom = top - size * float(lines.size()) - 2.0f * margin;
  AddRect({margin, bottom}, {margin * 3.0f + width, top}, {0.05f, 0.08f, 0.12f, 0.65f}, 8.0f);
  std::vector<TextRun> runs;
  // The index serves as the line number, so each string gets a row of its own.
  for (size_t i = 0; i < lines.size(); ++i) runs.push_back({lines[i], size, int(i)});
  const glm::vec2 boxMin(margin * 2.0f, bottom + margin);
  const auto quads = TextLayout::Arrange(font, runs, TextAlignment::upperLeft, boxMin, {width, top - margin - boxMin.y});
  AddGlyphs(quads, glm::mat4(1.0f), glm::vec4(1.0f), 0.0f);
}
