// The pixel layout every surface is made in.
#pragma once

struct DisplayProperties {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  int bytesPerRow = 0;
  int bitsPerPixel = 0;
  int pixelFormat = 0;
};
