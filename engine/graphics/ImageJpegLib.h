// libjpeg's headers, in the order they need: jpeglib.h uses size_t and FILE
// without declaring them.
#pragma once

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
