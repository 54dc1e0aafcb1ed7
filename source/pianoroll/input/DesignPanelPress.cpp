/*
 * Handles presses and drags on the design panel, rebuilding the layout each time from the roll's
 * size, the theme count and whether a custom colour slot is chosen. pressControl tries the close
 * box, theme tiles, switches, custom swatches, colour bars, sliders and playhead swatches in
 * order, stopping at the first hit. Theme edits go to the theme manager and repaint the window,
 * while switches, sliders and the playhead colour edit the model's design. A bar or slider press
 * records a drag kind; drag re-applies that control at the pointer's x until disarm clears it.
 */
#include "pianoroll/input/DesignPanelPress.h"

#include <algorithm>

#include "editor/ThemeManager.h"
#include "engine/NoteStore.h"
#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/model/DesignPanelLayout.h"
#include "pianoroll/model/DesignSwatches.h"

namespace
{
using Drag = DesignPanelState::Drag;

DesignPanelLayout layoutOf (const RollEditContext& context)
{
    // Whether a slot is chosen is the layout's last input; the bars are hit-tested only when
    // layout.barsShown is set.
    return layoutDesignPanel (context.geometry.getWidth(), context.geometry.getHeight(), getThemeManager().getNumThemes(),
                              context.model.panels.design.customColourSlot >= 0);
}

// Gives the clamped fraction of r's width at x: the middle of r gives 0.5, and anything left of r
// gives 0.
float fractionAlong (juce::Rectangle<float> r, float x) { return std::clamp ((x - r.getX()) / r.getWidth(), 0.0f, 1.0f); }

void repaintWindow (RollEditContext& context)
{
    if (context.headerServices != nullptr)
        context.headerServices->repaintWindow();
}

std::uint32_t slotColour (const ThemeColours& theme, int slot)
{
    // Slots 0 to 4 name background, header, accent, note and grid; a slot out of range is clamped
    // to the nearest end.
    const std::uint32_t colours[] = { theme.background, theme.header, theme.accent, theme.note, theme.grid };
    return colours[std::clamp (slot, 0, 4)];
}

// Notes coloured with the old theme's note colours had them by default, not
// by choice: they follow the theme again. The edit is no undo step.
void switchTheme (RollEditContext& context, int index)
{
    auto& themes = getThemeManager();
    // The old theme's note colours are read before switching, to recognise the notes that carry
    // them.
    const auto oldNote = themes.getNoteColour().getARGB();
    const auto oldLight = themes.getNoteLightColour().getARGB();
    themes.setCurrentIndex (index);

    const auto isOld = [oldNote, oldLight] (std::uint32_t c) { return c == oldNote || c == oldLight; };
    // Copied before the transaction takes the store's lock.
    const auto notes = context.store.copyNotes();
    NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
    // Only notes with their own colours are checked; either end matching either old colour is
    // enough to clear that note's colours.
    for (const auto& note : notes)
        if (note.hasColour && (isOld (note.colA) || isOld (note.colB)))
            edit.clearColours (note.id);
}

// Bars edit the Custom theme; a built-in theme first becomes Custom with its
// own five colours, so the edit starts from what the user sees.
void applyBarColour (RollEditContext& context)
{
    auto& themes = getThemeManager();
    const auto& design = context.model.panels.design;
    // Alpha is always 1, so bar edits give opaque theme colours.
    const auto colour = juce::Colour::fromHSV (design.customHue, design.customSaturation, design.customBrightness, 1.0f);
    if (themes.getCurrentIndex() != themes.getCustomIndex())
    {
        themes.copyThemeToCustom (themes.getCurrentIndex());
        themes.setCurrentIndex (themes.getCustomIndex());
    }
    themes.setCustomColour (design.customColourSlot, colour.getARGB());
    repaintWindow (context);
}

void setBar (RollEditContext& context, Drag bar, float value)
{
    auto& design = context.model.panels.design;
    (bar == Drag::hue ? design.customHue : bar == Drag::saturation ? design.customSaturation : design.customBrightness) = value;
    applyBarColour (context);
}

void setSlider (RollModel& model, Drag slider, float p)
{
    auto& look = model.design;
    switch (slider)
    {
        case Drag::gridOpacity:     look.gridOpacity = p; break;
        // A slider fraction of 0..1 maps to a width factor of 0.1..2.0; for example, 0.5 gives 0.1
        // + 0.95 = 1.05.
        case Drag::noteThickness:   look.noteWidthFactor = 0.1f + 1.9f * p; break;
        // Point size runs from 0 to 24.
        case Drag::pointSize:       look.pitchPointSize = 24.0f * p; break;
        case Drag::playheadOpacity: look.playheadOpacity = p; break;
        // Bar kinds are handled by setBar, not here.
        case Drag::none:
        case Drag::hue:
        case Drag::saturation:
        case Drag::brightness: break;
    }
}

// Indexed in step with layout.bars and layout.sliders: bar b of the layout arms bars[b], and
// slider s arms sliders[s].
constexpr Drag bars[] = { Drag::hue, Drag::saturation, Drag::brightness };
constexpr Drag sliders[] = { Drag::gridOpacity, Drag::noteThickness, Drag::pointSize, Drag::playheadOpacity };

bool pressControl (RollEditContext& context, const DesignPanelLayout& layout, juce::Point<float> at)
{
    auto& model = context.model;
    auto& design = model.panels.design;
    if (layout.close.contains (at))
    {
        model.panels.designPanelOpen = false;
        return true;
    }
    for (size_t i = 0; i < layout.tiles.size(); ++i)
    {
        if (layout.tiles[i].contains (at))
        {
            // Tile i selects theme index i.
            switchTheme (context, (int) i);
            // Notes may have been recoloured, so the roll refreshes before the window repaints.
            if (context.services != nullptr && context.services->refresh)
                context.services->refresh();
            repaintWindow (context);
            return true;
        }
    }
    if (layout.cleanUiSwitch.contains (at))
    {
        model.design.cleanUi = ! model.design.cleanUi;
        return true;
    }
    if (layout.flatSwitch.contains (at))
    {
        model.design.flatBackground = ! model.design.flatBackground;
        return true;
    }
    for (size_t k = 0; k < layout.customSwatches.size(); ++k)
    {
        if (layout.customSwatches[k].contains (at))
        {
            design.customColourSlot = (int) k;
            // Loads the chosen slot's current colour into the three bars, so they start from what
            // the theme shows.
            juce::Colour (slotColour (getThemeManager().getCurrentTheme(), (int) k))
                .getHSB (design.customHue, design.customSaturation, design.customBrightness);
            return true;
        }
    }
    // Bars are tested only while shown, so a press where hidden bars would sit falls through to
    // the sliders.
    if (layout.barsShown)
    {
        for (size_t b = 0; b < layout.bars.size(); ++b)
        {
            if (layout.bars[b].contains (at))
            {
                design.drag = bars[b];
                setBar (context, bars[b], fractionAlong (layout.bars[b], at.x));
                return true;
            }
        }
    }
    for (size_t s = 0; s < layout.sliders.size(); ++s)
    {
        if (layout.sliders[s].contains (at))
        {
            design.drag = sliders[s];
            setSlider (model, sliders[s], fractionAlong (layout.sliders[s], at.x));
            return true;
        }
    }
    for (size_t j = 0; j < layout.playheadSwatches.size(); ++j)
    {
        if (layout.playheadSwatches[j].contains (at))
        {
            // Swatch j takes designSwatches::playhead[j], the same list the Custom Colors panel's
            // point swatches use.
            model.design.playheadColour = designSwatches::playhead[j];
            return true;
        }
    }
    return false;
}
} // namespace

RollPress DesignPanelPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (! context.model.panels.designPanelOpen)
        return RollPress::passedOn;
    const auto layout = layoutOf (context);
    if (pressControl (context, layout, pointer.position))
        return RollPress::takenAndRepaint;
    // A press inside the panel that hits no control is taken without a repaint, so the roll below
    // sees nothing.
    if (layout.panel.contains (pointer.position))
        return RollPress::taken;
    // A press outside closes the panel and is taken.
    context.model.panels.designPanelOpen = false;
    return RollPress::takenAndRepaint;
}

bool DesignPanelPress::isArmed (const RollModel& model) const
{
    return model.panels.design.drag != Drag::none;
}

void DesignPanelPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    const auto layout = layoutOf (context);
    const auto armed = context.model.panels.design.drag;
    // The armed kind is matched by index, so the pointer is measured along that control's current
    // rectangle; bars respond only while shown.
    for (size_t b = 0; b < layout.bars.size(); ++b)
        if (armed == bars[b] && layout.barsShown)
            setBar (context, armed, fractionAlong (layout.bars[b], pointer.position.x));
    for (size_t s = 0; s < layout.sliders.size(); ++s)
        if (armed == sliders[s])
            setSlider (context.model, armed, fractionAlong (layout.sliders[s], pointer.position.x));
}

void DesignPanelPress::disarm (RollModel& model) const
{
    // Clears the drag kind, so further moves stop changing the bars and sliders.
    model.panels.design.drag = Drag::none;
}
