#include "engine/render/gl/RenderOpengl2D.h"

#include "engine/render/gl/StrokeFont.h"

#include <GL/gl.h>

bool RenderOpengl2D::Render2DData() {
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    for (int i = -10; i < 10; ++i) {
        glVertex3f(0, static_cast<float>(i), static_cast<float>(i));
        glVertex3f(1, static_cast<float>(i), static_cast<float>(i));
    }
    glEnd();
    return true;
}

void renderText(int, int, float red, float green, float blue, const char* text) {
    if (!text)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glColor3f(red, green, blue);
    glTranslatef(0.1F, 0.1F, 0.1F);
    glScalef(0.05F, 0.05F, 0.05F);
    StrokeFont::DrawString(text);
    glPopMatrix();
}
