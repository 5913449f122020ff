// The display layer lies above the application object, so the application
// reaches the screen for its border strips through what the display layer
// installs at start. Until then (tools, tests without a display) the strips
// are drawn into their surfaces and not presented.
#pragma once

using BorderPresenter = void (*)();
void SetBorderPresenter(BorderPresenter presenter);

void PresentBorderStrips();
