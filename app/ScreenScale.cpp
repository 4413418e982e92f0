/*
 * Gives the shared scale its storage, starting at a neutral factor.
 */
#include "app/ScreenScale.h"

float TO_SCALE_WIDTH = 1.0f;
