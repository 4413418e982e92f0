// The scale the corner buttons and the salon's model and toolbar layers take:
// the visible width over the design width 768. 1.0 until start-up has set it.
#pragma once

extern float TO_SCALE_WIDTH;
