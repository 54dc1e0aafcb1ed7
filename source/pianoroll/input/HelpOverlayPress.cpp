/*
 * Handles every press while the help overlay is open. A fresh layout is built from the current
 * size, then the press goes to the shortcut editor or the command reference. In the editor the
 * footer buttons, then the two tabs, then the active tab's list are tested. Key rows arm a capture
 * or clear keys, and modifier pills cycle their modifier. Changes are written through
 * getAppSettings().save(), except a modifier change that conflicts. The overlay's state lives in
 * model.helpKeys.
 */
#include "pianoroll/input/HelpOverlayPress.h"

#include "pianoroll/model/HelpOverlayLayout.h"
#include "pianoroll/model/HelpTable.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
constexpr const char* fixConflicts = "Fix conflicts first!";

// Resets capture, search and scroll along with closing, so the next opening starts fresh.
void closeOverlay (RollModel& model)
{
    auto& help = model.helpKeys;
    help.editorOpen = help.captureActive = false;
    help.searchText = {};
    help.scroll = 0.0f;
    model.panels.helpOpen = false;
}

// A conflicting modifier pair is never saved, and the editor does not let
// the user leave it behind.
void leaveEditor (RollModel& model)
{
    auto& help = model.helpKeys;
    // Tab 1 is the Modifiers list, where the conflict can be resolved.
    if (getKeyBindings().hasAnyModifierConflict())
    {
        help.statusText = fixConflicts;
        help.editorTab = 1;
        return;
    }
    closeOverlay (model);
}

juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }

// Cycles ctrl, alt, shift and back to ctrl. Any other code becomes ctrl.
int nextModifier (int code)
{
    switch (code)
    {
        case ModifierCode::ctrl: return ModifierCode::alt;
        case ModifierCode::alt: return ModifierCode::shift;
        default: return ModifierCode::ctrl;
    }
}

void cycleModifier (RollHelpKeys& help, int id)
{
    auto& bindings = getKeyBindings();
    bindings.setModifier (id, nextModifier (bindings.getModifierBinding (id).modifier));
    const auto& binding = bindings.getModifierBinding (id);
    // A conflicting choice stays in the bindings but is not saved. Done and leaving refuse until
    // it is resolved.
    if (bindings.modifierConflicts (id))
    {
        help.statusText = binding.displayName + " conflicts with " + bindings.getModifierConflictName (id);
        return;
    }
    help.statusText = binding.displayName + " set to " + modifierDisplayName (binding);
    getAppSettings().save();
}

// The right button empties a key box: the alternate simply goes; the main
// key gives way to the alternate when there is one.
void clearKey (RollHelpKeys& help, int id, bool onAltBox)
{
    // Every branch saves.
    auto& bindings = getKeyBindings();
    const auto name = quoted (bindings.getDisplayName (id));
    if (onAltBox)
    {
        bindings.clearAltKey (id);
        help.statusText = "Cleared alt key for " + name;
    }
    else if (bindings.hasAltKey (id))
    {
        bindings.setKey (id, bindings.getShortcut (id).altKey);
        bindings.clearAltKey (id);
        help.statusText = "Moved alt key to primary for " + name;
    }
    else
    {
        bindings.clearKeys (id);
        help.statusText = "Cleared " + name;
    }
    getAppSettings().save();
}

RollPress pressKeyList (RollModel& model, const HelpOverlayLayout& l, const RollPointer& pointer)
{
    auto& help = model.helpKeys;
    const auto at = pointer.position;
    const auto& order = shortcutActionOrder();
    // The list spans the content width, from listTop to 36 px above the panel's bottom.
    const bool inList = at.x >= l.contentLeft() && at.x < l.contentLeft() + l.contentWidth()
                     && at.y >= l.listTop() && at.y < l.py + l.ph - 36.0f;
    // The scroll offset is added before dividing. For example, 50 px below listTop with scroll 30
    // and a row height of 20 gives row 4.
    const auto row = inList ? (int) ((at.y - l.listTop() + help.scroll) / HelpOverlayLayout::keyRowHeight) : -1;
    // Outside the rows, a press beyond the panel leaves the editor. A press inside the panel is
    // taken and changes nothing.
    if (row < 0 || row >= (int) order.size())
    {
        if (! l.panel().contains (at))
            leaveEditor (model);
        return RollPress::takenAndRepaint;
    }

    const auto id = order[(size_t) row];
    const auto rowY = l.keyRowY (row, help.scroll);
    const bool onKey = l.keyBox (rowY).contains (at), onAlt = l.altKeyBox (rowY).contains (at);
    // The right button on either box clears; elsewhere on the row it arms a primary-key capture.
    if (pointer.rightButton && (onKey || onAlt))
    {
        help.captureActive = false;
        clearKey (help, id, onAlt);
        return RollPress::takenAndRepaint;
    }
    // The captured key arrives through the keyboard, and captureActionId says which action it
    // binds.
    help.captureActive = true;
    help.captureActionId = id;
    help.captureAltKey = onAlt && ! pointer.rightButton;
    help.statusText = {};
    return RollPress::takenAndRepaint;
}

RollPress pressModifierList (RollModel& model, const HelpOverlayLayout& l, juce::Point<float> at)
{
    const auto& order = modifierActionOrder();
    for (size_t j = 0; j < order.size(); ++j)
    {
        if (l.modifierPill ((int) j).contains (at))
        {
            cycleModifier (model.helpKeys, order[j]);
            return RollPress::takenAndRepaint;
        }
    }
    // A press inside the panel but on no pill does nothing.
    if (! l.panel().contains (at))
        leaveEditor (model);
    return RollPress::takenAndRepaint;
}

RollPress pressEditor (RollModel& model, const HelpOverlayLayout& l, const RollPointer& pointer)
{
    auto& help = model.helpKeys;
    const auto at = pointer.position;
    const auto fy = l.footerY();
    // The Done button, 80 by 36, sits 100 px in from the panel's right edge on the footer. It
    // refuses while any modifier conflicts.
    if (juce::Rectangle<float> (l.px + l.pw - 100.0f, fy, 80.0f, 36.0f).contains (at))
    {
        if (getKeyBindings().hasAnyModifierConflict())
        {
            help.statusText = fixConflicts;
            help.editorTab = 1;
            return RollPress::takenAndRepaint;
        }
        help.editorOpen = help.captureActive = false;
        help.statusText = {};
        getAppSettings().save();
        return RollPress::takenAndRepaint;
    }
    // The Reset button, 140 wide, sits 250 px in from the right edge.
    if (juce::Rectangle<float> (l.px + l.pw - 250.0f, fy, 140.0f, 36.0f).contains (at))
    {
        getKeyBindings().resetToDefaults();
        help.captureActive = false;
        help.statusText = "Reset to defaults";
        getAppSettings().save();
        return RollPress::takenAndRepaint;
    }
    // Switching tabs drops any capture and resets the status and scroll.
    for (int k = 0; k < 2; ++k)
    {
        if (l.editorTab (k).contains (at))
        {
            help.editorTab = k;
            help.captureActive = false;
            help.statusText = {};
            help.scroll = 0.0f;
            return RollPress::takenAndRepaint;
        }
    }
    return help.editorTab == 1 ? pressModifierList (model, l, at) : pressKeyList (model, l, pointer);
}

RollPress pressReference (RollModel& model, const HelpOverlayLayout& l, juce::Point<float> at)
{
    auto& help = model.helpKeys;
    // The customize button, 240 by 40, sits 52 px above the panel's bottom.
    const juce::Rectangle<float> customize (l.contentLeft(), l.py + l.ph - 52.0f, 240.0f, 40.0f);
    if (customize.contains (at))
    {
        help.editorOpen = true;
        help.captureActive = false;
        help.statusText = {};
        help.scroll = 0.0f;
    }
    else if (at.y >= l.py + 78.0f && at.y < l.py + 98.0f && at.x >= l.contentLeft() && at.x < l.contentLeft() + l.contentWidth())
    {
        // The tab strip lies 78 to 98 px below the panel's top. For example, an x offset of 250
        // with tabWidth 96 gives 250 / 100, which is tab 2, clamped to the category range.
        help.tab = juce::jlimit (0, helpCategoryCount - 1, (int) ((at.x - l.contentLeft()) / (l.tabWidth() + 4.0f)));
        help.scroll = 0.0f;
    }
    else if (! l.panel().contains (at))
        closeOverlay (model);
    return RollPress::takenAndRepaint;
}
} // namespace

RollPress HelpOverlayPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    if (! model.panels.helpOpen)
        return RollPress::passedOn;
    const HelpOverlayLayout l (context.geometry.getWidth(), context.geometry.getHeight());
    if (model.helpKeys.editorOpen)
        return pressEditor (model, l, pointer);
    return pressReference (model, l, pointer.position);
}
