#pragma once
// Reads back the drawing widget's environment display buffer (its whole GL
// buffer object, 16-byte records of x, y, z and value), with the widget's
// context made current for the read.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>

#include <glm/glm.hpp>

#include "view/widgetrisanje.h"

struct BufferContents {
    std::int64_t bytes = 0;
    std::vector<glm::vec4> records;
};

inline BufferContents readDisplayBuffer(WidgetRisanje& w)
{
    BufferContents contents;
    w.makeCurrent();
    auto* gl = w.context()->versionFunctions<QOpenGLFunctions_3_3_Core>();
    gl->glBindBuffer(GL_ARRAY_BUFFER, w.environmentVbo);
    GLint64 size = 0;
    gl->glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    contents.bytes = size;
    contents.records.resize(std::size_t(size) / sizeof(glm::vec4));
    if (size > 0)
        gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(contents.records.size() * sizeof(glm::vec4)),
                               contents.records.data());
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    w.doneCurrent();
    return contents;
}
