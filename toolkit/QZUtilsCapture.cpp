// Screen capture and photo saving: the one last capture of the process.
#include "toolkit/QZUtils.h"

bool QZUtils::s_isCaptureScreen = false;
