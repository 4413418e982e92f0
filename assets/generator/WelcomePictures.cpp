#include "assets/generator/Families.h"
namespace assets {
void addWelcomePictures(Pack&) {}
}  // namespace assets
