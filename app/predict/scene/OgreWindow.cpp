#include "app/predict/scene/OgreWindow.h"

#include "app/predict/model/CameraRig.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include <stdexcept>

namespace {

const Ogre::ColourValue kBackground(0.1289f, 0.1914f, 0.5469f);
constexpr double kNearClipM = 0.1;
constexpr double kFarClipM = 100000;

/// OGRE logs to a file only where somebody has put one for it, and never into the working folder.
std::unique_ptr<Ogre::LogManager> CreateLog() {
    auto manager = std::make_unique<Ogre::LogManager>();
    const QString path = QCoreApplication::applicationDirPath() + "/data/ogre.log";
    const bool wanted = QFile::exists(path);
    manager->createLog(wanted ? path.toStdString() : std::string(), true, false, !wanted);
    return manager;
}

QSize DevicePixels(const QWindow& window) {
    return (window.size() * window.devicePixelRatio()).expandedTo({1, 1});
}

} // namespace

OgreWindow::OgreWindow(QWindow& window) : m_window(window), m_log(CreateLog()) {
    if (QGuiApplication::platformName() != "xcb")
        throw std::runtime_error("OGRE's OpenGL render system needs an X11 window");
    try {
        Initialise();
    } catch (const Ogre::Exception& error) {
        // OGRE's exception points into the plug-in that raised it, which is unloaded on the way out of here.
        throw std::runtime_error(error.getDescription());
    }
}

void OgreWindow::Initialise() {
    m_root = std::make_unique<Ogre::Root>("", "", "");
    // The system's plug-in list also offers a core-profile renderer, which cannot draw fixed-function materials.
    m_root->loadPlugin(HALVERN_OGRE_PLUGINS "/RenderSystem_GL");
    m_root->loadPlugin(HALVERN_OGRE_PLUGINS "/Plugin_OctreeSceneManager");
    if (m_root->getAvailableRenderers().empty())
        throw std::runtime_error("OGRE offers no render system");
    m_root->setRenderSystem(m_root->getAvailableRenderers().front());
    m_root->initialise(false);

    // OGRE draws straight into Qt's window. In a child window of its own it would take the expose events away from
    // Qt, and a closed menu would leave a hole in the picture.
    const Ogre::NameValuePairList parameters{
        {"externalWindowHandle", std::to_string(m_window.winId())}, {"currentGLContext", "false"}, {"vsync", "true"}};
    const QSize size = DevicePixels(m_window);
    m_renderWindow = m_root->createRenderWindow("QT Window", size.width(), size.height(), false, &parameters);
    m_renderWindow->setVisible(true);

    m_scene = m_root->createSceneManager("OctreeSceneManager");
    m_camera = m_scene->createCamera("MainCamera");
    m_camera->setFOVy(Ogre::Degree(float(CameraRig::kFieldOfViewDegrees)));
    m_scene->getRootSceneNode()->createChildSceneNode()->attachObject(m_camera);
    m_renderWindow->addViewport(m_camera)->setBackgroundColour(kBackground);

    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

OgreWindow::~OgreWindow() = default;

void OgreWindow::Resize() {
    const QSize size = DevicePixels(m_window);
    if (size == Size())
        return;
    m_renderWindow->resize(size.width(), size.height());
    m_renderWindow->windowMovedOrResized();
}

QSize OgreWindow::Size() const {
    return {int(m_renderWindow->getWidth()), int(m_renderWindow->getHeight())};
}

void OgreWindow::RenderFrame(const CameraRig& rig) {
    try {
        Resize();
        Aim(rig, Size());
        m_root->renderOneFrame();
    } catch (const Ogre::Exception& error) {
        qWarning("The predictive view could not be drawn: %s", error.what());
    }
}

QImage OgreWindow::RenderToImage(const CameraRig& rig, QSize size) {
    constexpr const char* kName = "RttTexImage";
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    try {
        const Ogre::TexturePtr texture =
            textures.createManual(kName, kSceneGroup, Ogre::TEX_TYPE_2D, size.width(), size.height(), 0,
                                  Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
        Ogre::Viewport* viewport = target->addViewport(m_camera);
        viewport->setBackgroundColour(kBackground);
        viewport->setOverlaysEnabled(false);
        Aim(rig, size);
        target->update();
        const Ogre::PixelBox pixels(size.width(), size.height(), 1, Ogre::PF_A8R8G8B8, image.bits());
        target->copyContentsToMemory(pixels, pixels);
        target->removeAllViewports();
    } catch (const Ogre::Exception& error) {
        qWarning("The predictive view could not be drawn off screen: %s", error.what());
        image = {};
    }
    if (textures.resourceExists(kName, kSceneGroup))
        textures.remove(kName, kSceneGroup);

    // Blending leaves alpha below 255 under the heat map, which this format must not hold.
    for (int row = 0; row < image.height(); ++row) {
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.scanLine(row)), image.width()))
            pixel |= 0xff000000;
    }
    return image;
}

void OgreWindow::Aim(const CameraRig& rig, QSize target) {
    const QQuaternion turn = rig.Orientation();
    Ogre::SceneNode* node = m_camera->getParentSceneNode();
    node->setPosition(ToOgre(rig.Position()));
    node->setOrientation(turn.scalar(), turn.x(), turn.y(), turn.z());
    m_camera->setAspectRatio(float(target.width()) / float(target.height()));
    // From far away, the depth buffer can only tell a door from its wall if the near plane moves out too.
    m_camera->setNearClipDistance(float(std::max(kNearClipM, rig.Distance() / 200)));
    m_camera->setFarClipDistance(float(std::max(kFarClipM, rig.Distance() * 10)));
}
