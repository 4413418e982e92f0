// Scene menu concern: placeholders the show helper fills.
#include "game/Haircut.h"

void Haircut::initPopMenu() {}

void Haircut::resetPopMenuPosition() {}
