/*
 * Builds a tapering triangle strip behind a moving finger and draws it. push() adds points at the
 * front, filling in long steps, then trims the oldest and rebuilds the strip; pop() takes points
 * off the back. The vertex arrays are sized once for pointLimit points, so the trim in push() must
 * come before populateVertices() or its indexes would run past them. Draining is a scheduled
 * popLastOne(), which after autoCleanup() also removes the node when too little is left to draw.
 */
#include "gameplay/Blade.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace {

constexpr float kPi = 3.14159265f;
// Interpolated points are inserted this far apart, so a fast swipe still bends smoothly.
constexpr float kPointSpacing = 10.0f;

// Angle of a vector in radians, 0 for a zero vector. atan covers only the right half plane, so π
// is added on the left: (-1, 1) gives -π/4 + π = 3π/4. A zero x is handled first to avoid dividing
// by it.
float directionOf(const eng::Vec2& d) {
  if (d.x == 0.0f) {
    if (d.y == 0.0f) return 0.0f;
    return d.y > 0.0f ? kPi * 0.5f : -kPi * 0.5f;
  }
  if (d.y == 0.0f && d.x < 0.0f) return -kPi;
  float a = std::atan(d.y / d.x);
  if (d.x < 0.0f) a += kPi;
  return a;
}

eng::Vec2 rotateAround(const eng::Vec2& q, const eng::Vec2& c, float a) {
  const eng::Vec2 r = q - c;
  const float cs = std::cos(a);
  const float sn = std::sin(a);
  return eng::Vec2(c.x + r.x * cs - r.y * sn, c.y + r.x * sn + r.y * cs);
}

}  // namespace

Blade* Blade::create(const std::string& textureFile, float stroke, int pointLimit) {
  auto* blade = new Blade();
  return eng::autoreleased(blade, blade->initWithTexture(textureFile, stroke, pointLimit));
}

bool Blade::initWithTexture(const std::string& textureFile, float strokeValue, int limit) {
  // Three points are the fewest that make a strip: a tip, one pair of sides and a tail.
  if (!eng::NodeRGBA::init() || limit < 3) return false;
  pointLimit = limit;
  stroke = strokeValue * eng::Director::getInstance()->getContentScaleFactor();
  // One tip, one tail and two vertices for each point between: a limit of 10 needs 18.
  vertices.assign(static_cast<size_t>(2 * (limit - 1)), eng::Vec2());
  texCoords.assign(static_cast<size_t>(2 * (limit - 1)), eng::Vec2());
  points.reserve(static_cast<size_t>(limit) + 1);
  program = eng::ShaderCache::getInstance()->getProgram(eng::kShaderPositionTextureUColor);
  if (program != nullptr) colorUniformLocation = program->getUniformLocation("u_color");
  const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(textureFile);
  setTexture(eng::TextureCache::getInstance()->addImage(path));
  return true;
}

void Blade::setTexture(eng::Texture2D* value) {
  texture = value;
}

void Blade::push(const eng::Vec2& point) {
  const float scale = eng::Director::getInstance()->getContentScaleFactor();
  const eng::Vec2 p = scale != 1.0f ? point * scale : point;
  // A touch mapped from absurd coordinates can come out infinite or not a number: skip it.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (points.empty()) {
    points.push_back(p);
  } else {
    // A copy, because the inserts below move the elements of the vector.
    const eng::Vec2 head = points.front();
    const eng::Vec2 d = p - head;
    // In double, and only the newest pointLimit of the n points (the rest would be cut
    // off below): a far-off touch must neither overflow the count nor take long.
    const double e = std::hypot(static_cast<double>(d.x), static_cast<double>(d.y));
    if (e < kPointSpacing) {
      points.insert(points.begin(), p);
    } else {
      // A step of 35 gives n = 4, so the new points lie 8.75 apart, below the spacing. k runs down
      // to 0, so the touch itself goes in last and ends up at the front. With n = 100 and a limit
      // of 10, only the fractions 0.91 to 1.00 are inserted.
      const double n = std::floor(e / kPointSpacing) + 1.0;
      const int count = static_cast<int>(std::min(n, static_cast<double>(pointLimit)));
      for (int k = count - 1; k >= 0; --k) {
        points.insert(points.begin(), head + d * static_cast<float>((n - k) / n));
      }
    }
  }
  if (points.size() > static_cast<size_t>(pointLimit)) points.resize(static_cast<size_t>(pointLimit));
  populateVertices();
}

void Blade::populateVertices() {
  const int count = static_cast<int>(points.size());
  // The old vertices stay in the arrays, but getStripVertexCount() is 0 then, so they are not
  // drawn.
  if (count < 3) return;
  vertices[0] = points[0];
  texCoords[0] = eng::Vec2(0.0f, 0.5f);
  eng::Vec2 prev = points[0];
  for (int j = 1; j <= count - 2; ++j) {
    const eng::Vec2 p = points[static_cast<size_t>(j)];
    const float e = prev.distance(p);
    const float a = directionOf(p - prev);
    // Half the width at this point, as it is laid off to both sides. With a stroke of 20 and 5
    // points it goes 16, 12, 8 from the newest end to the oldest.
    const float w = stroke - (stroke / static_cast<float>(count)) * static_cast<float>(j);
    // The pair is placed as if the segment ran along +x, then turned into its real direction: e
    // carries it from prev to p, and w becomes the offset square to the path.
    vertices[static_cast<size_t>(2 * j - 1)] = rotateAround(eng::Vec2(prev.x + e, prev.y + w), prev, a);
    vertices[static_cast<size_t>(2 * j)] = rotateAround(eng::Vec2(prev.x + e, prev.y - w), prev, a);
    texCoords[static_cast<size_t>(2 * j - 1)] = eng::Vec2(0.5f, 1.0f);
    texCoords[static_cast<size_t>(2 * j)] = eng::Vec2(0.5f, 0.0f);
    prev = p;
  }
  // Must follow the loop, which has just written 0.5 here. The picture's left quarter thus covers
  // the tip, and its right quarter the tail.
  texCoords[1] = eng::Vec2(0.25f, 1.0f);
  texCoords[2] = eng::Vec2(0.25f, 0.0f);
  vertices[static_cast<size_t>(2 * count - 3)] = points[static_cast<size_t>(count - 1)];
  texCoords[static_cast<size_t>(2 * count - 3)] = eng::Vec2(0.75f, 0.5f);
}

int Blade::getStripVertexCount() const {
  return points.size() >= 3 ? 2 * static_cast<int>(points.size()) - 2 : 0;
}

// Drops the oldest points but keeps the last one, however large n is. The strip is rebuilt because
// each width depends on the number of points.
void Blade::pop(int n) {
  while (n > 0 && points.size() > 1) {
    points.pop_back();
    --n;
  }
  if (points.size() >= 3) populateVertices();
}

void Blade::popLastOne(float) {
  pop(1);
  // Two points draw nothing, so the trail has visibly ended by now.
  if (autoCleanupSet && points.size() <= 2) {
    points.clear();
    // Keep this node alive until the call returns: removing it drops the parent's reference.
    retain();
    removeFromParentAndCleanup(true);
    release();
  }
}

// An interval of 0 or less stops the draining.
void Blade::setDrainInterval(float interval) {
  drainInterval = interval;
  if (interval > 0.0f) {
    schedule(&Blade::popLastOne, interval);
  } else {
    unschedule(&Blade::popLastOne);
  }
}

void Blade::autoCleanup() {
  autoCleanupSet = true;
  // Without a running drain the points would never get few enough for the node to remove itself;
  // an interval already set is kept.
  if (drainInterval <= 0.0f) setDrainInterval(1.0f / 60.0f);
}

void Blade::draw() {
  const int count = getStripVertexCount();
  if (count == 0 || !texture || program == nullptr || !eng::gl::hasContext()) return;
  program->use();
  program->setUniformsForBuiltins(eng::gl::projection() * getModelViewTransform());
  program->setUniformLocationWith4f(colorUniformLocation, getDisplayedColor().r / 255.0f,
                                    getDisplayedColor().g / 255.0f, getDisplayedColor().b / 255.0f,
                                    getDisplayedOpacity() / 255.0f);
  eng::gl::bindTexture2D(texture->getName());
  eng::gl::enableVertexAttribs(eng::gl::kFlagPosition | eng::gl::kFlagTexCoords);
  // The vertex data lies in client memory. With a buffer still bound, GL would take the pointers
  // below as offsets into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glVertexAttribPointer(eng::gl::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
  glVertexAttribPointer(eng::gl::kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
  eng::gl::addDrawCalls(1);
}
