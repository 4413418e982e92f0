// After the host's drawing surface was lost and made anew, the GL objects the old
// context held are gone: the state cache forgets what it thought was bound, the
// standard programs are built again, textures from files are uploaded again, and
// the GL defaults the renderer relies on are set. The host's surface entry calls it.
#pragma once

namespace platform {

void restoreGLResources();

// Whoever keeps GL objects of its own (custom programs, say) adds a hook that rebuilds
// them; hooks run after the standard programs and the textures, in the order added.
using GLRestoreHook = void (*)();
void addGLRestoreHook(GLRestoreHook hook);  // adding the same hook twice keeps one

}  // namespace platform
