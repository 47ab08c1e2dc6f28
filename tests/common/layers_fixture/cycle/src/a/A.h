#pragma once
// a/ and b/ include each other.
#include "b/B.h"
