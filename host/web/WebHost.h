// The host a browser gives the game: the desktop host's answers, with what a page
// does in place of a desktop's: questions in the page's own dialogs, web addresses
// in a new tab, a photo saved to the album also handed to the browser as a download.
#pragma once

#include <string>

#include "host/desktop/DesktopHost.h"

namespace web {

class WebHost : public desktop::DesktopHost {
public:
    WebHost();
    void actionVoid(int action, const std::string& argument) override;
};

// Offers the file at `path` (in the page's file system) as a download named after it.
bool offerDownload(const std::string& path);

}  // namespace web
