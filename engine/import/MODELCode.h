#pragma once

#include "engine/import/ModelBase.h"

/// Reads the meshes of a binary 3DS scene: every named object with vertices becomes one object of the model, and all
/// share one point table. The file's z-up (x, y, z) becomes the engine's (x, z, y), and each face (a, b, c) becomes
/// the triangle (c, b, a), which keeps it facing the same way; each triangle gets its own face normal. Materials,
/// mapping coordinates, face groups and local frames are checked but not kept.
class MODELCode : public ModelBase {
public:
    /// False for a name of two characters or fewer, a file that cannot be read or is no 3DS file, and a file that is
    /// cut short, whose chunk lengths or counts do not fit, whose chunks nest far deeper than a model's or that holds a
    /// vertex that is no finite number: the objects read whole before the cut or the fault stay, and the one it falls
    /// in is left out. A face with a corner beyond its object's vertices is left out.
    bool loadFile(const std::string& name, bool centre) override;
};
