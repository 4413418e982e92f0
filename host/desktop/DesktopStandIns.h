// Stand-ins for the phone services a desktop has nothing for. Each says plainly in
// the log and in what it writes that it is a stand-in, and leaves a file behind so
// the game's flow can be followed to its end.
#pragma once

#include <string>

namespace desktop {

// The camera overlay: no camera here, so the overlay picture (the pet on transparent
// ground) is composed over a plain backdrop and written as a JPEG into `folder`, as
// if the child had taken a photo through the overlay. Answers the photo's path, or
// "" when the overlay cannot be read or the photo not written.
std::string composeCameraOverlayStandIn(const std::string& overlayPath, const std::string& folder);

// The social upload: no social network here, so the photo is kept in `folder` with a
// note beside it naming the application id and the message. Answers the kept copy's
// path, or "" when the photo cannot be read or kept.
std::string keepSocialUploadStandIn(const std::string& picturePath, const std::string& appId,
                                    const std::string& message, const std::string& folder);

}  // namespace desktop
