// After the host's drawing surface was lost and made anew, the GL objects the old
// context held are gone: the state cache forgets what it thought was bound, the
// standard programs are built again, textures from files are uploaded again, and
// the GL defaults the renderer relies on are set. The host's surface entry calls it.
#pragma once

namespace platform {

void restoreGLResources();

}  // namespace platform
