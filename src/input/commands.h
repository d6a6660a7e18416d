// Decoding the held keys into one command record per frame.
#pragma once

#include <cstdint>

enum SelectRequestValue : int16_t {
  SelectNone = 0,
  SelectCamera = 1,
  SelectCameraTarget = 2,
  SelectObject = 3,
  SelectLight = 4,
  SelectScene = 5,
  SelectObjectOrigin = 6,
};

struct CommandState {
  int16_t moveForward;
  int16_t moveBackward;
  int16_t moveLeft;
  int16_t moveRight;
  int16_t moveUp;
  int16_t moveDown;
  int16_t turnUp;
  int16_t turnDown;
  int16_t turnLeft;
  int16_t turnRight;
  int16_t rollClockwise;
  int16_t rollAnticlockwise;
  int16_t selectRequest;
  // 1 to 10 for a digit key, 0 for none; the highest held digit wins.
  int16_t shadingRequest;
  int16_t stepChange;
  // Survives from frame to frame: while it is 1, decodeCommands does not clear the motion fields,
  // so movement goes on after the arrows are released.
  int16_t continuousMotion;
  int16_t midpointRequest;
  int16_t quitRequest;
};

extern CommandState Commands;

void resetCommands(CommandState& state);
void decodeCommands(CommandState& state);
