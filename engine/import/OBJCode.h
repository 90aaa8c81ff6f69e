#pragma once

#include "engine/import/ModelBase.h"

/// Reads the vertices ("v"), normals ("vn") and faces ("f") of an OBJ mesh into one object; other statements are
/// passed over. Points and normals are numbered from 0 in file order; a polygon is fanned from its first corner.
///
/// Corner indices count from 1, or back from the last vertex read when negative. A face with fewer than three corners,
/// or naming a vertex that is not there, is left out. A corner "p/t/n" carries texture and normal numbers; "p/t" takes
/// the point's number as its normal, and a plain "p" leaves both 0. A face with a normal number that names no "vn" line
/// read before it keeps its corners and drops its normals: they are 0, as for a face without. The model limits are not
/// changed.
class OBJCode : public ModelBase {
public:
    /// False for a name of two characters or fewer, a file that cannot be read, one that holds no vertex or is not
    /// text, or one with a vertex or normal whose numbers are missing or not finite; what was read stays.
    bool loadFile(const std::string& name, bool centre) override;
};
