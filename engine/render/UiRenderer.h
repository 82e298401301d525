#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawStats.h"
#include "engine/render/Font.h"
#include "engine/render/Gl.h"
#include "engine/render/GlShader.h"
#include "engine/ui/Pictures.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/View.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIRect.h"
#include "engine/view/ScreenLayout.h"

struct GlyphQuad;
class Image;
class Text;


// Draws the user interface: the labels of the 3D world, the screen canvases over
// everything (back to front, in one call), and text lines for the debug overlay.
class UiRenderer {
 public:
  static std::string FontPath();  // the font in Application::contentPath

  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(bool es, std::string* error);  // a missing font only logs: shapes still draw
  void DrawLabels(const std::vector<ScreenLayout::Label>& labels, glm::ivec2 screen, DrawStats& stats);
  // The canvases, then `overlayLines` (if any) in a panel at the top left.
  void DrawCanvases(glm::ivec2 screen, const std::vector<std::string>& overlayLines, DrawStats& stats);
  Font& GetFont() { return font; }

 private:
  void AddImage(const Image& image);
  bool AddPicture(const Image& image);
  // Marks of a picture centred at `centre` of the node's space, `unit` node units per picture unit.
  void AddMarks(const std::string& picture, const glm::mat4& toScreen, glm::vec2 centre, float unit,
                const glm::vec4& tint, int depth);
  void AddMark(const Pictures::Mark& mark, const glm::mat4& toScreen, glm::vec2 at, float unit, float grow,
               const glm::vec4& color);
  void AddFan(const std::vector<glm::vec2>& fan, const LocalRect& rect, const glm::mat4& toScreen,
              const glm::vec4& shape, const glm::vec4& color);
  void AddText(const Text& text);
  const std::vector<TextRun>& FittedRuns(const Text& text);
  void AddOverlay(glm::ivec2 screen, const std::vector<std::string>& lines);
  void AddGlyphs(const std::vector<GlyphQuad>& quads, const glm::mat4& toScreen, const glm::vec4& color,
                 float outline);
  void AddRect(glm::vec2 min, glm::vec2 max, const glm::vec4& color, float radius);
  void UploadAtlas();
  void Flush(const glm::mat4& matrix, DrawStats& stats);

  GlShader shader;
  QuadBatch batch;
  Font font;
  GLuint atlas = 0;
  // Fitting measures the text many times: keep the result while its inputs stay the same.
  struct Fitted {
    std::string text;
    float fontSize = 0.0f, minFontSize = 0.0f;
    glm::vec2 box{0.0f};
    bool wrap = false, bestFit = false, rich = true;
    std::vector<TextRun> runs;
  };
  std::unordered_map<const Text*, Fitted> fitted;
};
