#pragma once

#include <string>

/// The head of every record that an object hands to the renderers.
struct RenderData {
    static constexpr std::size_t maxNameLength = 50;

    /// False, keeping the old name, when the name is too long.
    bool SetSimObjectName(const char* name);
    void SetWillRender(bool on) { willRender = on; }
    void SetMouseSensitive(bool on) { mouseSensitive = on; }
    void SetUnderMouse(bool on) { underMouse = on; }
    void SetHighlighted(bool on) { highlighted = on; }
    void SetSimRenderID(int id) { simRenderId = id; }

    std::string simObjectName;
    int simObjectId = -1;
    bool willRender = true;
    bool mouseSensitive = true;
    bool underMouse = false;
    bool highlighted = false;
    int simRenderId = -1; ///< What picking this record reports.
};
