#pragma once

#include <QImage>

#include <memory>

class CameraRig;
class QWindow;

namespace Ogre {
class Camera;
class LogManager;
class RenderWindow;
class Root;
class SceneManager;
} // namespace Ogre

/// OGRE itself, drawing into a Qt window: the root, the render window, the scene manager and the camera. OGRE allows
/// one root at a time. Whatever holds OGRE resources must be destroyed before this is.
class OgreWindow {
public:
    /// Throws a std::exception when OpenGL cannot be started.
    explicit OgreWindow(QWindow& window);
    ~OgreWindow();

    Ogre::SceneManager& Scene() { return *m_scene; }

    /// Follows the size of the Qt window.
    void Resize();
    /// In device pixels.
    QSize Size() const;
    void RenderFrame(const CameraRig& rig);
    /// Draws off screen; null when a picture of that size cannot be made.
    QImage RenderToImage(const CameraRig& rig, QSize size);

private:
    void Initialise();
    void Aim(const CameraRig& rig, QSize target);

    QWindow& m_window;
    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<Ogre::Root> m_root;
    Ogre::RenderWindow* m_renderWindow = nullptr;
    Ogre::SceneManager* m_scene = nullptr;
    Ogre::Camera* m_camera = nullptr;
};
