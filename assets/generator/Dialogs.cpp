#include "assets/generator/Families.h"
namespace assets {
void addDialogs(Pack&) {}
}  // namespace assets
