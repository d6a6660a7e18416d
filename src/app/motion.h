// Moving and turning the selected item along the current camera's axes.
#pragma once

#include <cstdint>

struct ScenePoint;
struct MeshObject;

void movePoint(ScenePoint& point, int16_t step);
void moveObject(MeshObject& object, int16_t step);
void translateObject(MeshObject& object, float dx, float dy, float dz);
void turnObjectX(MeshObject& object, int16_t angle);
void turnObjectY(MeshObject& object, int16_t angle);
void turnObjectZ(MeshObject& object, int16_t angle);
void setOrigin(MeshObject& object, float x, float y, float z);
