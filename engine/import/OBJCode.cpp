#include "engine/import/OBJCode.h"

#include "engine/import/TextNumbers.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

/// Splits a line at its blanks.
class Tokens {
public:
    explicit Tokens(std::string_view line) : rest(line) {}

    bool Next(std::string_view& token) {
        std::size_t start = 0;
        while (start < rest.size() && IsBlank(rest[start]))
            ++start;
        if (start == rest.size())
            return false;
        std::size_t end = start;
        while (end < rest.size() && !IsBlank(rest[end]))
            ++end;
        token = rest.substr(start, end - start);
        rest.remove_prefix(end);
        return true;
    }

private:
    std::string_view rest;
};

/// The key of a one-based or negative (counted back from `count`) index; -1 for 0, an empty text, a text that is not
/// a whole number, or an index out of range of an int.
int ResolveIndex(std::string_view text, int count) {
    long long index = 0;
    if (!ParseInt(text, index))
        return -1;
    const long long key = index > 0 ? index - 1 : index + count;
    return index != 0 && key >= 0 && key <= std::numeric_limits<int>::max() ? int(key) : -1;
}

struct Corner {
    int vertex = -1;
    int texture = 0;
    int normal = 0;
};

/// A corner "p", "p/t", "p//n" or "p/t/n". The point's text is before the first slash; "p/t" gives the point's key as
/// its normal.
Corner ReadCorner(std::string_view text, bool plain, int vertices, int textures, int normalCount) {
    Corner corner;
    const std::size_t slash1 = text.find('/');
    corner.vertex = ResolveIndex(text.substr(0, slash1), vertices);
    if (plain)
        return corner;
    const std::string_view afterPoint = slash1 == std::string_view::npos ? "" : text.substr(slash1 + 1);
    const std::size_t slash2 = afterPoint.find('/');
    corner.texture = ResolveIndex(afterPoint.substr(0, slash2), textures);
    corner.normal =
        slash2 == std::string_view::npos ? corner.vertex : ResolveIndex(afterPoint.substr(slash2 + 1), normalCount);
    return corner;
}

/// Three reals after the keyword; false, leaving the rest at 0, when one is missing or is no finite number. The box
/// that centres the mesh is kept in single precision, so a value beyond its range counts as no number.
bool ReadTriple(Tokens& tokens, point& target) {
    double values[3] = {};
    bool whole = true;
    for (double& value : values) {
        std::string_view token;
        if (!whole || !tokens.Next(token) || !ParseReal(token, value) ||
            std::abs(value) > std::numeric_limits<float>::max()) {
            whole = false;
            value = 0.0;
        }
    }
    target.set_xyz(values[0], values[1], values[2]);
    return whole;
}

} // namespace

bool OBJCode::loadFile(const std::string& name, bool centre) {
    if (name.size() <= 2)
        return false;
    clearFile();
    fileName = name;
    std::ifstream file(name, std::ios::binary);
    modelObject& object = AddObject();
    std::string text;
    const bool readable = ReadWholeFile(file, text);
    file.close();
    if (!readable || text.find('\0') != std::string::npos)
        return false;

    // One pass for the counts, so that the tables are made once at their size.
    std::size_t statements[3] = {}; // vertices, normals, faces
    for (std::size_t at = 0; at < text.size(); at = std::min(text.find('\n', at), text.size()) + 1) {
        const std::string_view start = std::string_view(text).substr(at, 3);
        statements[0] += start.starts_with("v ") || start.starts_with("v\t");
        statements[1] += start.starts_with("vn ");
        statements[2] += start.starts_with("f ") || start.starts_with("f\t");
    }
    points.reserve(statements[0]);
    normals.reserve(statements[1]);
    object.triangles.reserve(statements[2]);

    int vertexCount = 0, normalCount = 0, textureCount = 0, triangleCount = 0;
    bool whole = true;
    float limits[6] = {}; // x, y, z minimum, then maximum
    std::vector<Corner> corners;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        Tokens tokens(std::string_view(text).substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        std::string_view keyword;
        if (!tokens.Next(keyword))
            continue;
        if (keyword == "v") {
            point& vertex = points[vertexCount];
            whole = ReadTriple(tokens, vertex) && whole;
            const float coordinates[3] = {float(vertex.x), float(vertex.y), float(vertex.z)};
            for (int axis = 0; axis < 3; ++axis) {
                if (vertexCount == 0 || coordinates[axis] < limits[axis])
                    limits[axis] = coordinates[axis];
                if (vertexCount == 0 || coordinates[axis] > limits[axis + 3])
                    limits[axis + 3] = coordinates[axis];
            }
            ++vertexCount;
        } else if (keyword == "vn") {
            whole = ReadTriple(tokens, normals[normalCount++]) && whole;
        } else if (keyword == "vt") {
            ++textureCount;
        } else if (keyword == "f") {
            corners.clear();
            std::string_view token;
            bool plain = true;
            while (tokens.Next(token)) {
                if (corners.empty())
                    plain = token.find('/') == std::string_view::npos;
                corners.push_back(ReadCorner(token, plain, vertexCount, textureCount, normalCount));
            }
            const bool exists =
                std::ranges::all_of(corners, [&](const Corner& c) { return c.vertex >= 0 && c.vertex < vertexCount; });
            if (corners.size() < 3 || !exists)
                continue;
            // Normals that name no normal line are dropped: the face keeps its shape, as one without normals.
            const bool normalsExist =
                std::ranges::all_of(corners, [&](const Corner& c) { return c.normal >= 0 && c.normal < normalCount; });
            if (!plain && !normalsExist)
                for (Corner& corner : corners)
                    corner.normal = 0;
            for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
                triangle& made = object.triangles[triangleCount++];
                const Corner* fan[] = {&corners[0], &corners[k], &corners[k + 1]};
                for (int i = 0; i < 3; ++i) {
                    made.vertex[i] = fan[i]->vertex;
                    made.texture[i] = fan[i]->texture;
                    made.normal[i] = fan[i]->normal;
                }
            }
        }
    }

    if (centre) {
        const float middle[3] = {(limits[0] + limits[3]) / 2, (limits[1] + limits[4]) / 2, (limits[2] + limits[5]) / 2};
        for (auto& [key, vertex] : points) {
            vertex.x -= middle[0];
            vertex.y -= middle[1];
            vertex.z -= middle[2];
        }
    }
    resetPointCounters();
    return whole && vertexCount > 0;
}
