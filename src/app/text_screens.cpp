// The text screens of start-up and shutdown: banner, usage, controls and the
// closing panel.
#include "app/startup.h"
#include "pc/pc.h"

// These literals are themselves the format strings of pc::print, so a percent sign added to one
// would have to be doubled.
void printBanner() {
  pc::print("TROVAK - a viewer for 3D Studio ASCII scenes\n");
  pc::print("Software-rendered scenes in the manner of 1994, rebuilt for today\n");
  pc::print("\n");
}

// Starts with the banner because runViewer calls this before it has printed one, both when no
// scene is named and when the scene cannot be opened.
void printUsage() {
  printBanner();
  pc::print("USAGE: TROVAK <filename.asc> <shading>\n");
  pc::print("       shading: 1=dots, 2=wireframe, 3=Lambert, 5,6,7=Gouraud, 9,0=texture\n");
}

void printHelp() {
  // Entries carry their own line breaks and need not match screen lines: "Controls" has none and
  // the next entry begins with one, which puts the dashes under the heading, while an entry ending
  // in two leaves an empty line after it.
  static const char* const kLines[] = {
      "Controls",
      "\n--------\n",
      "Selecting items to move:\n",
      "   S,O,C,L        :Select a (S)cene,(O)bject,(C)amera or (L)ight\n",
      "   SHIFT + O,C    :Select origin of (O)bject, target of (C)amera \n",
      "   SPACEBAR       :Toggle continuous motion\n",
      "   NUMPAD: +-     :Increase/Decrease step size for translation/rotation\n\n",
      "   TAB            :Set origin of object to its midpoint\n",
      "   ESC            :Quit\n\n",
      "Transformations:\n",
      "   [UP][DOWN] ARROW                      :Move item forwards|backwards\n",
      "   [LEFT][RIGHT] ARROW                   :Rotate \"  left|right\n",
      "   ALT + [UP][DOWN][LEFT][RIGHT] ARROW\t :Move   \"  up,down,left right\n",
      "   CTRL + [UP][DOWN][LEFT][RIGHT] ARROW\t :Rotate \"  up,down,anti/clockwise\n\n",
      "Rendering modes:\n",
      "   [1]   DOTS          [6]   GOURAUD (flat shaded)\n",
      "   [2]   WIREFRAME     [7]   GOURAUD (Phong palette)\n",
      "   [3]   FLAT SHADED   [8]   ---\n",
      "   [4]   ---           [9]   TEXTURE MAPPED (flat shaded)\n",
      "   [5]   GOURAUD       [0]   TEXTURE MAPPED\n",
  };
  // Passing each entry as an argument to "%s" keeps its characters from being read as format
  // directives.
  for (const char* line : kLines) pc::print("%s", line);
}

// In the strings below every printed backslash is written as two, so rows that contain them look
// wider here than on the screen: the hair is six backslashes in the source but prints as three,
// followed by a bar and three slashes. Alignment has to be judged by the printed width.
void printClosingPanel() {
  // Someone behind a sign: hair, eyes and mouth, two hands over the sign's top
  // edge, the sign itself, its bottom edge and two feet beneath it.
  static const char* const kLines[] = {
      "                      \\\\\\|///\n",
      "                     ( o   o )\n",
      "                      (  -  )\n",
      "     .-----------oOOo----'-'----oOOo-----------.\n",
      "    /                                           \\\n",
      "   /   Thanks for watching TROVAK.               \\\n",
      "  /    Every pixel was drawn in software,         \\\n",
      "  \\    one triangle at a time, as in 1994.        /\n",
      "   \\   Goodbye, and keep your scenes turning.    /\n",
      "    \\                                           /\n",
      "     '-----------------------------------------'\n",
      "                      _| |_   _| |_\n",
  };
  // Nothing is added between rows, so each must end in its own line break.
  for (const char* line : kLines) pc::print("%s", line);
}
