// Where the desktop host keeps things: a private temporary folder, the photo album
// in the user's pictures folder, and the host's own data folder (outbox, analytics).
// Every folder is created on demand; names from the game never leave their folder.
#pragma once

#include <string>

namespace desktop {

// A per-user folder under the system temporary folder, mode 0700, ending with "/".
std::string temporaryFolder();
// The pictures folder (XDG_PICTURES_DIR, else ~/Pictures) + the album name, without
// a trailing "/"; "" when it cannot be created.
std::string albumFolder(const std::string& albumName);
// The host's data folder (XDG_DATA_HOME/velmora, else ~/.local/share/velmora) + sub,
// ending with "/"; "" when it cannot be created.
std::string dataFolder(const std::string& sub);

// A single path component made safe: separators, "." and ".." and control bytes replaced.
std::string safeComponent(const std::string& name);
// mkdir -p with the given mode for every folder it makes.
bool makeFolders(const std::string& path, unsigned mode);

}  // namespace desktop
