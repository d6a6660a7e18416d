// The automatic rotation run: every object turns by fixed angles for up to
// 500 frames.
#pragma once

#include <cstdint>

struct MeshObject;
struct Scene;

constexpr int16_t kAutomaticFrameLimit = 500;

void runAutomatic(int16_t angleX, int16_t angleY, int16_t angleZ);
// One frame of the run before it is shown: every object turned, then
// transformObjects and drawObjects, through render::drawFrame.
void drawAutomaticFrame(Scene& scene, int16_t angleX, int16_t angleY, int16_t angleZ);
void turnObjectXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ);
// The start of turnObjectXYZ: the object's rotation block filled and its
// midpoint turned.
void startTurnXYZ(MeshObject& object, int16_t angleX, int16_t angleY, int16_t angleZ);
