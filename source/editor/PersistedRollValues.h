#pragma once

class NoctavelleAudioProcessor;
struct RollModel;

// The roll's persisted values between the processor, which keeps them between
// editors and in its saved state, and the roll's model, which shows and
// changes them. Every value of PersistedViewValues.h travels; the saved
// designs travel with the full copies.

// Opening the editor, and a state the processor read while it is open.
void copyPersistedValuesIntoRoll (const NoctavelleAudioProcessor& processor, RollModel& model);

// Closing the editor: everything goes back.
void copyPersistedValuesIntoProcessor (const RollModel& model, NoctavelleAudioProcessor& processor);

// Every editor tick, so that a host's save or a saved sketch with the editor
// open finds the current view, loop and designs. The design list is copied
// only when it changed.
void mirrorPersistedValuesIntoProcessor (const RollModel& model, NoctavelleAudioProcessor& processor);
