// pakinspect's picture subcommand: one picture decoded by the engine's own
// image loaders, written back out as PNG files a desktop viewer can open.
#pragma once

// With an archive: name is a picture name inside it, looked up by the
// loaders' naming rule (base.jpg with base_a.jpg, else base.png). Without:
// name is a plain JPEG or PNG file. Writes out as an RGB PNG and, when the
// picture has an alpha plane, out with "_a" before its ".png" (or
// "_a.png" appended) as a grey PNG.
// Answers the exit status.
int DecodePictureCommand(const char* archiveHostPath, const char* name, const char* outPath);
