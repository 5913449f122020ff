/*
 * Holds one replaceable function pointer; while it is null, presenting does nothing.
 */
#include "engine/framework/BorderPresenter.h"

namespace {
BorderPresenter presenter = nullptr;
}  // namespace

void SetBorderPresenter(BorderPresenter newPresenter) { presenter = newPresenter; }

void PresentBorderStrips() {
  if (presenter) presenter();
}
