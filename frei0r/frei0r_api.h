// frei0r.h declares the plug-in's functions without a linkage of their own: they are C functions.
#pragma once

extern "C" {
#include <frei0r.h>
}
