/*
 * Turns mesh blocks into big-endian bytes and converts them to and from a line-based text. The
 * parser adds each statement to the block opened by the last image line and counts vertices over
 * the whole text, because an index may point into any block. Index checks therefore wait until the
 * last statement. The file writer encodes in memory first, so nothing reaches the disk when
 * encoding fails.
 */
#include "formats/MeshWriter.h"

#include "formats/BigEndianWriter.h"
#include "formats/ZvhSourceText.h"

namespace pf::formats {

bool EncodeMesh(const pf::formats::MeshFile& mesh, std::vector<uint8_t>& bytes, std::string& error) {
  BigEndianWriter out;
  for (const pf::formats::MeshBlock& block : mesh.blocks) {
    // The counts are stored as signed 16-bit values, where 32768 would become -32768.
    if (block.vertices.size() > 32767 || block.indices.size() > 32767) {
      error = "a mesh block holds at most 32767 vertices and 32767 indices";
      return false;
    }
    out.PutShort(block.width);
    out.PutShort(block.height);
    out.PutShort(static_cast<int16_t>(block.vertices.size()));
    for (const pf::formats::MeshPoint& p : block.vertices) {
      out.PutShort(p.x);
      out.PutShort(p.y);
    }
    out.PutShort(static_cast<int16_t>(block.indices.size()));
    for (const int16_t i : block.indices) out.PutShort(i);
    out.PutShort(block.smooth);
  }
  // The caller's bytes are replaced only here, so a refused mesh leaves them as they were.
  bytes = out.Take();
  return true;
}

bool WriteMeshFile(const std::string& path, const pf::formats::MeshFile& mesh, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!EncodeMesh(mesh, bytes, reason)) {
    if (error) *error = reason;
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

pf::formats::MeshBlock RectangleMesh(int16_t width, int16_t height, bool smooth) {
  pf::formats::MeshBlock block;
  block.width = width;
  block.height = height;
  block.vertices = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  // Both triangles share the diagonal from corner 0 to corner 2. The numbers start at 0, so a mesh
  // with earlier vertices must add their count, as the rect statement does.
  block.indices = {0, 1, 2, 0, 2, 3};
  block.smooth = smooth ? 1 : 0;
  return block;
}

bool ParseMeshText(const std::string& text, pf::formats::MeshFile& mesh, std::string& error) {
  mesh = pf::formats::MeshFile{};
  std::vector<SourceStatement> statements;
  if (!ParseSourceText(text, statements, error)) return false;
  size_t vertexTotal = 0;
  // Holds the source line and value of each index, since a triangle may stand before the vertices
  // it names.
  std::vector<std::pair<int, int32_t>> indexLines;  // checked once every vertex is known
  for (const SourceStatement& s : statements) {
    StatementReader r(s, error);
    if (s.block) return r.Fail(s.keyword + " takes no block");
    if (s.keyword == "image") {
      int32_t w = 0, h = 0;
      if (!r.Only({}, 2) || !r.Int(0, INT16_MIN, INT16_MAX, w) || !r.Int(1, INT16_MIN, INT16_MAX, h))
        return false;
      pf::formats::MeshBlock block;
      block.width = static_cast<int16_t>(w);
      block.height = static_cast<int16_t>(h);
      mesh.blocks.push_back(block);
      continue;
    }
    if (mesh.blocks.empty()) return r.Fail("'image <width> <height>' must come first");
    pf::formats::MeshBlock& block = mesh.blocks.back();
    if ((s.keyword == "vertex" || s.keyword == "rect") && (block.width == 0 || block.height == 0)) {
      return r.Fail("a block with vertices needs a non-zero image size");
    }
    if (s.keyword == "vertex") {
      int32_t x = 0, y = 0;
      if (!r.Only({}, 2) || !r.Int(0, INT16_MIN, INT16_MAX, x) || !r.Int(1, INT16_MIN, INT16_MAX, y))
        return false;
      block.vertices.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
      ++vertexTotal;
    } else if (s.keyword == "triangle" || s.keyword == "index") {
      const size_t n = s.keyword == "triangle" ? 3 : 1;
      // The count is compared as well, so a triangle with two values is refused before any of them
      // is read.
      if (!r.Only({}, n) || r.PositionalCount() != n)
        return r.Fail(s.keyword + " needs " + std::to_string(n) + " values");
      for (size_t i = 0; i < n; ++i) {
        int32_t v = 0;
        if (!r.Int(i, INT16_MIN, INT16_MAX, v)) return false;
        block.indices.push_back(static_cast<int16_t>(v));
        indexLines.push_back({s.line, v});
      }
    } else if (s.keyword == "rect") {
      if (!r.Only({}, 0)) return false;
      // Indices count over all blocks, so those of the quad are shifted by the vertices already
      // read: after 6 vertices they become 6 7 8 6 8 9.
      const auto base = static_cast<int16_t>(vertexTotal);
      const pf::formats::MeshBlock quad = RectangleMesh(block.width, block.height);
      for (const auto& p : quad.vertices) block.vertices.push_back(p);
      for (const int16_t i : quad.indices) {
        block.indices.push_back(static_cast<int16_t>(base + i));
        indexLines.push_back({s.line, base + i});
      }
      vertexTotal += 4;
    } else if (s.keyword == "smooth") {
      // A bare smooth means 1. If a block repeats the statement, the last one wins.
      int32_t flag = 1;
      if (!r.Only({}, 1)) return false;
      if (r.PositionalCount() == 1 && !r.Int(0, INT16_MIN, INT16_MAX, flag)) return false;
      block.smooth = static_cast<int16_t>(flag);
    } else {
      return r.Fail("unknown statement '" + s.keyword + "' (image, vertex, triangle, index, rect, smooth)");
    }
  }
  for (const auto& [line, value] : indexLines) {
    // Only the low byte of an index selects a vertex, so 256 would land on vertex 0. Values
    // outside 0 to 255 are refused for that reason, however many vertices there are.
    if (static_cast<unsigned>(static_cast<uint8_t>(value)) >= vertexTotal || value < 0 || value > 255) {
      error = "line " + std::to_string(line) + ": index " + std::to_string(value) + " names no vertex (" +
              std::to_string(vertexTotal) + " vertices; at most 256 can be reached)";
      return false;
    }
  }
  return true;
}

std::string FormatMeshText(const pf::formats::MeshFile& mesh) {
  std::string out;
  for (const pf::formats::MeshBlock& block : mesh.blocks) {
    out += "image " + std::to_string(block.width) + " " + std::to_string(block.height) + "\n";
    for (const auto& p : block.vertices)
      out += "vertex " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    // Indices go out in threes, and the one or two left over become index lines: 7 indices give
    // two triangles and one index. The order is kept, so parsing rebuilds the same list.
    size_t i = 0;
    for (; i + 3 <= block.indices.size(); i += 3) {
      out += "triangle " + std::to_string(block.indices[i]) + " " + std::to_string(block.indices[i + 1]) +
             " " + std::to_string(block.indices[i + 2]) + "\n";
    }
    for (; i < block.indices.size(); ++i) out += "index " + std::to_string(block.indices[i]) + "\n";
    // No line stands for 0, the parser's default, and a bare smooth for 1. Other values are
    // written out so that they are not lost.
    if (block.smooth != 0)
      out += block.smooth == 1 ? "smooth\n" : "smooth " + std::to_string(block.smooth) + "\n";
  }
  return out;
}

}  // namespace pf::formats
