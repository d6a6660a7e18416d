// Lambert lighting from the scene's point lights and the four face drawing
// operations.
#pragma once

struct ScenePoint;
struct Face;

constexpr float AmbientLight = 0.2f;

float lambertSum(const ScenePoint& position, const ScenePoint& normal);
void drawWireframe(Face& face);
void drawFlat(Face& face);
void drawGouraud(Face& face);
void drawTextured(Face& face);
