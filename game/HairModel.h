// The chosen pet: its number (1 to 4, 1 at load) and the pet names. Pet resources
// live under "haircut/model<number>"; pet sounds are a pet name and a suffix.
// The salon and welcome scenes set the number; the tufts read it for their pictures.
#pragma once

extern int g_modelNo;                      // 1 … 4
extern const char* const g_modelNames[4];  // "dog", "cat", "rabbit", "monkey"
