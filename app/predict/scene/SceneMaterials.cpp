#include "app/predict/scene/SceneMaterials.h"

#include "app/document/plan/Catalogues.h"
#include "app/predict/scene/BarrierTextures.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

namespace {

/// Every graphics card in use takes this. A texture over the card's limit is left blank without any error.
constexpr QSize kLargestTexture(8192, 8192);
/// A barrier repeats a texture of scale 1 every five metres.
constexpr float kOneRepeatPerMetre = 0.2f;

struct PlainMaterial {
    const char* name;
    Ogre::ColourValue diffuse;
    Ogre::ColourValue ambient;
};

void CreateBarrierMaterial(const MaterialInfo& row) {
    const std::string name = row.ogreMaterial.toStdString();
    const BarrierTexture texture = DrawBarrierTexture(row.name);
    Ogre::Pass& pass = FirstPass(Ogre::MaterialManager::getSingleton().create(name, kSceneGroup));
    pass.setDiffuse(0.15f, 0.15f, 0.15f, 1);
    if (texture.isTranslucent) {
        pass.setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass.setDepthWriteEnabled(false);
    } else if (!texture.isSurface || row.name == "blank") {
        pass.setAlphaRejectSettings(Ogre::CMPF_GREATER, 127);
    }

    Ogre::TextureUnitState* unit = pass.createTextureUnitState();
    unit->setTexture(LoadTexture(name + "Texture", texture.picture, texture.isSurface));
    unit->setTextureScale(kOneRepeatPerMetre, kOneRepeatPerMetre);
    unit->setTextureAddressingMode(texture.isSurface ? Ogre::TextureUnitState::TAM_WRAP
                                                     : Ogre::TextureUnitState::TAM_MIRROR);
}

} // namespace

void CreateSceneMaterials() {
    using Colour = Ogre::ColourValue;
    const PlainMaterial plainMaterials[] = {
        {kUncheckedLampMaterial, Colour(0.337f, 0.388f, 0.83f), Colour(0.395f, 0.555f, 0.968f)},
        {kSelectedBodyMaterial, Colour(0.6f, 0.17f, 0.17f), Colour(0.5f, 0.17f, 0.17f)},
        {kNotchMaterial, Colour(0.5f, 0.5f, 0.5f), Colour(0.4f, 0.4f, 0.4f)},
        {"WindowMat", Colour(0.8f, 0.8f, 0.8f), Colour(0.7f, 0.7f, 0.7f)},
        {kMarkerBodyMaterial, Colour(0.3f, 0.3f, 0.32f), Colour(0.22f, 0.22f, 0.24f)},
        {kCheckedLampMaterial, Colour(0, 0.1f, 0.6f), Colour(0, 0.12f, 0.8f)},
    };
    for (const PlainMaterial& plain : plainMaterials) {
        Ogre::Pass& pass = FirstPass(Ogre::MaterialManager::getSingleton().create(plain.name, kSceneGroup));
        pass.setDiffuse(plain.diffuse);
        pass.setAmbient(plain.ambient);
    }
    for (const MaterialInfo& row : MaterialTable())
        CreateBarrierMaterial(row);
}

Ogre::TexturePtr LoadTexture(const std::string& name, const QImage& picture, bool mipmaps) {
    const bool fits = picture.size().boundedTo(kLargestTexture) == picture.size();
    const QImage pixels = (fits ? picture
                                : picture.scaled(picture.size().boundedTo(kLargestTexture), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation))
                              .convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return {};
    Ogre::Image image;
    // OGRE only reads the pixels, although it asks for a writable pointer.
    image.loadDynamicImage(const_cast<uchar*>(pixels.constBits()), pixels.width(), pixels.height(), 1,
                           Ogre::PF_A8R8G8B8);

    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    try {
        if (const Ogre::TexturePtr old = textures.getByName(name, kSceneGroup)) {
            // The heat map is painted again and again at one size, and a new texture costs more than its pixels.
            if (!mipmaps && old->getWidth() == image.getWidth() && old->getHeight() == image.getHeight()) {
                old->getBuffer()->blitFromMemory(image.getPixelBox());
                return old;
            }
            textures.remove(old);
        }
        return textures.loadImage(name, kSceneGroup, image, Ogre::TEX_TYPE_2D, mipmaps ? Ogre::MIP_DEFAULT : 0);
    } catch (const Ogre::Exception& error) {
        qWarning("The texture %s could not be loaded: %s", name.c_str(), error.what());
        return {};
    }
}

Ogre::Pass& FirstPass(const Ogre::MaterialPtr& material) {
    return *material->getTechnique(0)->getPass(0);
}
