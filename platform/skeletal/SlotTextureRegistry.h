// The program-wide slot-texture registry: textures registered under a name that an
// atlas page asks for before it goes to the texture cache. Replacing a slot's picture
// registers a texture under a key, builds an atlas naming that key, then unregisters.
// Entries are not retained; whoever registers a texture keeps it alive meanwhile.
// Look-ups are safe from a loading thread while the rendering thread registers.
#pragma once

#include <string>

namespace platform {
class Texture2D;
}

// Adds `texture` under `name` only when the name is free; answers whether it was added.
bool _addSlotAttachmentTexture(const std::string& name, platform::Texture2D* texture);
platform::Texture2D* _getSlotAttachmentTexture(const std::string& name);  // null when absent
void _removeSlotAttachmentTexture(const std::string& name);
void _clearSlotAttachmentTexture();
