#pragma once

#include "gui/files/FileServices.h"

class NoctavelleAudioProcessor;

// The file actions' view of the processor: its sketch parts, its saved
// state both ways, and renders through its sounding instrument.
FileServices makeFileServices (NoctavelleAudioProcessor& processor);
