#pragma once

#include <cstdint>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/model/RollInputServices.h"
#include "pianoroll/input/RollPressOrder.h"
#include "pianoroll/input/RollPreview.h"
#include "pianoroll/model/RollModel.h"
#include "RollTestSketch.h"
#include "support/ManualRollClock.h"
#include "support/StoreEdit.h"

// The roll's press order over a real store on a 1000 x 650 roll, without a
// window: the previews it sends are kept, and its clock is a number the test
// steps. The view is zoomed to 60 px a beat (a quarter-beat grid) from x 40.
struct RollMainRoadFixture
{
    RollMainRoadFixture()
    {
        model.view.zoomX = 4.0f;
        services.refresh = [this] { notes = store.copyNotes(); };
        services.sendPreview = [this] (const juce::MidiMessage& message) { sent.push_back (message); };
        services.bendRange = [this] { return bendRange; };
    }

    static float xOf (double beat) { return 40.0f + 60.0f * (float) beat; }

    RollEditContext context() { return { model, store, notes, { model.view, 1000, 650 }, nullptr, &services, &clock }; }

    RollPointer at (float x, float y) const
    {
        auto pointer = held;
        pointer.position = { x, y };
        return pointer;
    }

    // Presses with the modifiers of `mods` (its buttons: left when none).
    void press (float x, float y, RollPointer mods = {})
    {
        held = mods;
        if (! held.rightButton && ! held.middleButton)
            held.leftButton = true;
        auto edit = context();
        gestures.press (edit, at (x, y));
    }
    void drag (float x, float y)
    {
        auto edit = context();
        gestures.drag (edit, at (x, y));
    }
    void release (float x, float y)
    {
        auto edit = context();
        gestures.release (edit, at (x, y));
        releasePreview (edit);
        held = {};
    }
    void click (float x, float y, RollPointer mods = {})
    {
        press (x, y, mods);
        release (x, y);
    }

    int add (NoteData note)
    {
        const auto id = storeEdit (store).addNote (std::move (note));
        notes = store.copyNotes();
        return id;
    }
    const NoteData* find (int id) const
    {
        for (const auto& note : notes)
            if (note.id == id)
                return &note;
        return nullptr;
    }

    RollModel model;
    NoteStore store;
    std::vector<NoteData> notes;
    RollInputServices services;
    std::vector<juce::MidiMessage> sent;
    ManualRollClock clock;
    int bendRange = 48;
    RollGestures gestures = makeRollPressOrder();
    RollPointer held;
};

inline RollPointer withMods (bool shift, bool ctrl, bool alt)
{
    RollPointer pointer;
    pointer.shift = shift;
    pointer.ctrl = ctrl;
    pointer.alt = alt;
    return pointer;
}

inline RollPointer middleButton()
{
    RollPointer pointer;
    pointer.middleButton = true;
    return pointer;
}
