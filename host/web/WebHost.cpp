/*
 * Hands a saved picture to the browser as a download, on top of what the desktop host does for the
 * same action. actionVoid picks out that action; offerDownload reads the file into memory and
 * passes the bytes to the page's script, which wraps them in a Blob and clicks a temporary link.
 */
#include "host/web/WebHost.h"

#include <emscripten.h>

#include <vector>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

// clang-format off
EM_JS(void, velmora_web_download, (const char* name, const unsigned char* bytes, int length), {
    var lower = UTF8ToString(name).toLowerCase();
    var jpeg = lower.endsWith('.jpg') || lower.endsWith('.jpeg');
    var type = jpeg ? 'image/jpeg' : 'image/png';
    var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], { type: type });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});
// clang-format on

namespace web {

WebHost::WebHost() : DesktopHost(false) {}

void WebHost::actionVoid(int action, const std::string& argument) {
    if (action == 17) offerDownload(argument);  // the album is the browser's downloads
    DesktopHost::actionVoid(action, argument);
}

bool offerDownload(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (path.empty() || !platform::FileUtils::getInstance()->getFileData(path, bytes) || bytes.empty()) {
        platform::logPrintf(platform::LogPriority::Warn, "web", "no picture at '%s' to download", path.c_str());
        return false;
    }
    // "/a/b.png" gives "b.png". Without a slash npos + 1 wraps to 0 and the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The script copies the bytes with slice before it returns, so the vector may be freed right
    // after.
    velmora_web_download(name.c_str(), bytes.data(), int(bytes.size()));
    return true;
}

}  // namespace web
