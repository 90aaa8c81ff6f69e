#pragma once

#include "engine/objects/RenderData.h"

#include <memory>
#include <vector>

/// Text to be shown on the screen, one line per line feed.
struct TextRenderData : RenderData {
    void SetData(std::string newText) { text = std::move(newText); }
    void AddData(const std::string& more) { text += more; }
    void ClearData() { text.clear(); }
    std::string& GetData() { return text; }
    void SetPosition(int newPosition) { position = newPosition; }
    void SetColor(int newColor) { color = newColor; }

    std::string text;
    int position = 0;
    int color = 0;
};

/// Text that labels something in the scene.
struct LabelRenderData : TextRenderData {};

using TextRenderList = std::vector<std::unique_ptr<TextRenderData>>;
