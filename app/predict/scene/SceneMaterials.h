#pragma once

#include <OgrePrerequisites.h>

#include <string>

class QImage;

inline constexpr const char* kMarkerBodyMaterial = "grey";
inline constexpr const char* kSelectedBodyMaterial = "SelectedBarrierMat";
inline constexpr const char* kCheckedLampMaterial = "blue";
inline constexpr const char* kUncheckedLampMaterial = "UncheckedBarrierMat";
inline constexpr const char* kNotchMaterial = "SelectNotchMat";

/// Creates the plain materials of markers and notches, and a textured one for every row of the material table.
void CreateSceneMaterials();

/// Makes a texture of a picture, in place of any texture of that name. A picture that is larger than graphics cards
/// take is scaled down. Null on failure.
Ogre::TexturePtr LoadTexture(const std::string& name, const QImage& picture, bool mipmaps);

Ogre::Pass& FirstPass(const Ogre::MaterialPtr& material);
