// The generated resource pack for the tests that read it: the folder VELMORA_ASSETS_DIR
// names goes first on the file search path, once a process.
#pragma once

namespace testsupport {

bool useResourcePack();  // false when no pack is named

}  // namespace testsupport
