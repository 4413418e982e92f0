/*
 * Defines the shared pet number, initially 1, and four fixed names.
 */
#include "game/HairModel.h"

int g_modelNo = 1;
const char* const g_modelNames[4] = {"dog", "cat", "rabbit", "monkey"};
