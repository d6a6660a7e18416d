// The video-mode menu.
#include "display/video.h"
#include "pc/pc.h"

// Prints the choices once, then reads keys until one counts: 1 to 4 return that mode's constant,
// and 5 goes back to text and ends the program with status 0. Other keys are dropped without a
// message.
int16_t chooseVideoMode() {
  pc::print("\n\n\n\n\n");
  pc::print("\t\t\t\tT R O V A K\n");
  pc::print("\t\t\t\t===========\n");
  pc::print("\n");
  pc::print("\t\t\t\tVideo Modes\n");
  pc::print("\n");
  pc::print("\t\t\t[1] 320x200 VGA 256 colours\n");
  pc::print("\t\t\t[2] 320x200 SVGA 16 million colours\n");
  pc::print("\t\t\t[3] 640x480 SVGA 256 colours\n");
  pc::print("\t\t\t[4] 640x480 SVGA 16 million colours\n");
  pc::print("\t\t\t[5] Exit\n");

  for (;;) {
    const int key = pc::getch();
    switch (key) {
      case 0:
        pc::getch();  // the scan code of an extended key
        break;
      case '1':
        return kModeVga;
      case '2':
        return kModeSvga320;
      case '3':
        return kModeSvga640;
      case '4':
        return kModeSvga640True;
      case '5':
        // BIOS mode 3 is the 80-column colour text mode.
        biosSetVideoMode(3);
        pc::terminate(0);
      default:
        break;
    }
  }
}
