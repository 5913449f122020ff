// The demo pictures, as the game names them: archive members under the
// images folder ("Images\" beside the archive), backslashes and exact case.
#pragma once

// Picture names relative to the images folder, as LoadImage takes them.
extern const char kDemoLogoPicture[];      // JPEG, no alpha file (DemoStartup.cpp)
extern const char kDemoBaseIconPicture[];  // JPEG with its "_a.jpg" alpha plane
extern const char kDemoAlphaPngPicture[];    // PNG with an alpha channel
extern const char kDemoPalettePngPicture[];  // palette PNG with a transparency chunk
extern const char kDemoAimStrip[];         // JPEG strip, 5 frames in 5 columns
extern const char kDemoAimStripAlpha[];    // its alpha strip
extern const char kDemoOuterBackground[];  // a screen-size JPEG
constexpr int kDemoAimFrames = 5;
constexpr int kDemoAimFrameSize = 20;

// The images folder's part of a member name.
extern const char kDemoImagesFolder[];  // "Images\"
