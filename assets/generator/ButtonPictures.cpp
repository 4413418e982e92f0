#include "assets/generator/Families.h"
namespace assets {
void addButtonPictures(Pack&) {}
}  // namespace assets
