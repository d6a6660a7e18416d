// Where F12's screenshots go: --screenshots DIR, the desktop's pictures
// folder (--screenshots pictures), or the folder trovak was started in.
#pragma once

#include <string>

namespace host {

// The value --screenshots takes for the desktop's pictures folder.
inline constexpr const char* kPicturesFolderValue = "pictures";

// XDG_PICTURES_DIR as xdg-user-dirs writes it into user-dirs.dirs
// (XDG_PICTURES_DIR="$HOME/Pictures", or an absolute path in quotes), with
// $HOME replaced; home + "/Pictures" when the text names none or names it
// otherwise than that format allows.
std::string picturesFolderFrom(const std::string& userDirsText, const std::string& home);

// The desktop's pictures folder for this user: $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config by default) as above; false with the reason when HOME is unset.
bool desktopPicturesFolder(std::string& folder, std::string& error);

// The absolute folder F12 writes into for the --screenshots value (empty:
// startFolder, the folder trovak was started in); a relative DIR is taken
// from startFolder. False with the reason when it cannot be named.
bool screenshotFolder(const std::string& option, const std::string& startFolder,
                      std::string& folder, std::string& error);

}  // namespace host
