#pragma once

// The chord types moved to the generators with the chord tables.
#include "generators/ChordShape.h"
