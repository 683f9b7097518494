/*
 * Turns the camera's stored inputs into matrices and window positions. updateMatrices builds the
 * projection, the view from the rotations, location and pivot, and their product mvp.
 * projectToScreen maps a point through such a matrix to window pixels with row 0 at the top.
 * sameView compares only the inputs, so repaintIfCameraMoved can skip a frame when nothing changed
 * since drawnCamera. The view commands set fields, repaint and emit
 * CameraUpdatedFromMouseKeyboards.
 */
#include "view/camerastate.h"
#include "view/widgetrisanje.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

namespace {

// Degrees to radians, pi / 180.
constexpr float kDegreesToRadians = 0.017453292f;
const glm::vec3 kAxisX(1.0f, 0.0f, 0.0f);
const glm::vec3 kAxisY(0.0f, 1.0f, 0.0f);

} // namespace

void CameraState::updateMatrices(int width, int height)
{
    // An empty widget would divide by zero; it is drawn as if one pixel high (or wide).
    const float aspect = static_cast<float>(width > 0 ? width : 1) / static_cast<float>(height > 0 ? height : 1);
    // Only an opening between 0 and 180 degrees is a perspective: at the ends
    // the focal scale is infinite or 0, and past them the picture turns over.
    if (zoom > 0.0 && zoom < 180.0) {
        const float fovy = static_cast<float>(zoom) * kDegreesToRadians;
        projection = glm::perspective(fovy, aspect, 0.1f, 10000.0f);
    }

    model = glm::mat4(1.0f);

    // glm post-multiplies, so a point goes through these steps bottom-up: shifted by -pivot,
    // turned by the object rotations, moved by location, then turned by the camera rotations about
    // the eye.
    glm::mat4 v(1.0f);
    v = glm::rotate(v, cameraRotationY * kDegreesToRadians, kAxisX);
    v = glm::rotate(v, cameraRotationX * kDegreesToRadians, kAxisY);
    v = glm::translate(v, location);
    v = glm::rotate(v, objectRotationX * kDegreesToRadians, kAxisY);
    v = glm::rotate(v, objectRotationY * kDegreesToRadians, kAxisX);
    v = glm::translate(v, -pivot);
    view = v;

    // model is the identity, so mvp is projection times view.
    mvp = (projection * view) * model;
}

glm::vec3 projectToScreen(const glm::vec3& point, const glm::mat4& matrix, int width, int height)
{
    const glm::vec4 h = matrix * glm::vec4(point, 1.0f);
    // On or behind the camera plane the division mirrors the point or blows
    // up: there is no window position.
    if (!(h.w > 0.0f))
        return glm::vec3(std::numeric_limits<float>::quiet_NaN());
    // Clip space to normalized coordinates in [-1, 1] for anything inside the frustum.
    const float x = h.x / h.w;
    const float y = h.y / h.w;
    const float z = h.z / h.w;
    const float w = static_cast<float>(width);
    const float ht = static_cast<float>(height);
    // y is flipped for top-down rows: at 640x480, normalized (0, 0) gives (320, 240) and y = 1
    // gives row 0.
    return glm::vec3((x * 0.5f + 0.5f) * w, ht - (y * 0.5f + 0.5f) * ht, z);
}

bool sameView(const CameraState& a, const CameraState& b)
{
    // Matrices are not compared, only the inputs that build them; exact float equality, so any
    // tiny move counts.
    return a.pivot == b.pivot && a.objectRotationX == b.objectRotationX && a.objectRotationY == b.objectRotationY &&
           a.location == b.location && a.cameraRotationX == b.cameraRotationX &&
           a.cameraRotationY == b.cameraRotationY && a.zoom == b.zoom;
}

bool isFinitePoint(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void WidgetRisanje::updateMatrices() { camera.updateMatrices(width(), height()); }

void WidgetRisanje::resetView()
{
    camera.objectRotationX = 0.0f;
    camera.objectRotationY = 0.0f;
    camera.location = glm::vec3(0.0f, -30.0f, -100.0f);
    camera.cameraRotationX = 0.0f;
    camera.cameraRotationY = 0.0f;
    camera.zoom = kStartZoom;
    repaint();
    emit CameraUpdatedFromMouseKeyboards();
}

void WidgetRisanje::topView()
{
    camera.objectRotationX = 0.0f;
    camera.objectRotationY = 0.0f;
    camera.cameraRotationX = 0.0f;
    // A 90 degree turn about the x axis, with the scene shifted 100 units along -y, looks down
    // onto the ground.
    camera.cameraRotationY = 90.0f;
    camera.location = glm::vec3(0.0f, -100.0f, 0.0f);
    camera.zoom = kStartZoom;
    repaint();
    emit CameraUpdatedFromMouseKeyboards();
}

void WidgetRisanje::saveView() { savedCamera = camera; }

void WidgetRisanje::repaintIfCameraMoved()
{
    cameraSyncPending = false;
    // A frame is skipped only when nothing forced a repaint and the camera matches the last one
    // drawn.
    if (!needsRepaint && sameView(camera, drawnCamera))
        return;
    needsRepaint = false;
    repaint();
}

void WidgetRisanje::loadView()
{
    camera = savedCamera;
    repaint();
    emit CameraUpdatedFromMouseKeyboards();
}

glm::vec3 WidgetRisanje::projectToScreen(const glm::vec3& point, const glm::mat4& matrix) const
{
    return ::projectToScreen(point, matrix, width(), height());
}
