// ProductInfo is all class-wide constants and settings, defined in its header; this file gives the class
// the file of its own name that the build collects.
#include "levels/ProductInfo.h"
