// Puts the whole program back to its start state, subsystem by subsystem.
#include "app/program_state.h"

#include "display/palette.h"
#include "display/video.h"
#include "formats/materials.h"
#include "input/commands.h"
#include "input/keyboard_handler.h"
#include "render/draw_frame.h"
#include "scene/model_store.h"

void resetProgramState() {
  releaseSceneModel();
  releaseMaterialTable();
  resetDisplayState();
  render::resetRenderState();
  resetPaletteState();
  resetKeyboardState();
  resetCommands(Commands);
}
