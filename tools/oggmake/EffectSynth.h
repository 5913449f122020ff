// The game's effects, synthesised: each fits its name (a clang for the base,
// a chime for a bonus, noise bursts for explosions, shots, fanfares).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/oggmake/EffectTable.h"

// Exactly entry.samples samples at entry.rate; empty for an unknown name.
std::vector<int16_t> SynthesiseEffect(const EffectEntry& entry);
