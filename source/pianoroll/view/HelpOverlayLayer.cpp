/*
 * Draws the shortcut help overlay while the help panel is open: a dark wash over the whole roll,
 * then a bordered panel. Inside the panel it shows either the searchable, tabbed command list or,
 * with the editor open, the Keys or Modifiers editing tab followed by its footer and header. Every
 * rectangle comes from a HelpOverlayLayout built from the roll's width and height. All overlay
 * state, such as the tab, search text, scroll offset and the key being captured, is read from the
 * model's helpKeys. Labels, names, defaults and modifier conflicts come from getKeyBindings.
 */
#include "pianoroll/view/HelpOverlayLayer.h"

#include "editor/Fonts.h"
#include "pianoroll/model/HelpOverlayLayout.h"
#include "pianoroll/model/HelpTable.h"
#include "pianoroll/view/RollColours.h"
#include "settings/KeyBindings.h"

namespace
{
using Rect = juce::Rectangle<float>;
using J = juce::Justification;

void text (juce::Graphics& g, const juce::String& s, Rect r, juce::Colour colour, const juce::Font& font, J justification)
{
    g.setColour (colour);
    g.setFont (font);
    // The last argument asks for an ellipsis, so text too long for its box is cut short rather
    // than spilling.
    g.drawText (s, r, justification, true);
}

void box (juce::Graphics& g, Rect r, float radius, juce::Colour fill)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, radius);
}

// The list's thumb, when its rows are taller than the space they scroll in.
void scrollBar (juce::Graphics& g, const HelpOverlayLayout& l, float top, float height, float total, float scroll)
{
    if (total <= height)
        return;
    // The thumb's length is the visible share of the track, at least 20 pixels, and its travel
    // follows scroll over the most it can scroll. Height 200, total 800 and scroll 300 give a
    // 50-pixel thumb 75 pixels down.
    const auto thumb = std::max (20.0f, height * height / total);
    const auto y = top + (height - thumb) * juce::jlimit (0.0f, 1.0f, scroll / (total - height));
    // The thumb sits in a 4-pixel lane 26 pixels in from the panel's right edge.
    box (g, { l.px + l.pw - 26.0f, y, 4.0f, thumb }, 2.0f, juce::Colour (0x40ffffffu));
}

void paintCommandList (juce::Graphics& g, const HelpOverlayLayout& l, const RollHelpKeys& help, juce::Colour accent)
{
    const auto L = l.contentLeft(), cw = l.contentWidth();
    text (g, "Noctavelle Shortcuts", { L, l.py + 16.0f, cw, 20.0f }, juce::Colours::white, makeBoldFont (16.0f), J::centredLeft);
    text (g, "Press ? to close  |  Type to search", { l.px + l.pw - 220.0f, l.py + 16.0f, 200.0f, 20.0f },
          juce::Colour (0xff64748bu), makeRegularFont (10.0f), J::centredRight);

    const Rect field (L, l.py + 44.0f, cw, 26.0f);
    box (g, field, 6.0f, juce::Colour (0xff0f172au));
    g.setColour (juce::Colour (0xff475569u));
    g.drawRoundedRectangle (field, 6.0f, 1.0f);
    if (help.searchText.isEmpty())
        text (g, "  Search shortcuts...", field, juce::Colour (0xff64748bu), makeRegularFont (12.0f), J::centredLeft);
    else
        text (g, "  " + help.searchText, field, juce::Colours::white, makeRegularFont (12.0f), J::centredLeft);

    for (int i = 0; i < helpCategoryCount; ++i)
    {
        const bool selected = i == help.tab;
        box (g, l.tab (i), 4.0f, selected ? accent : juce::Colour (0xff263345u));
        text (g, helpCategoryName (i), l.tab (i), selected ? juce::Colours::white : juce::Colour (0xff94a3b8u), makeBoldFont (9.0f), J::centred);
    }

    // Rows are rebuilt from the current bindings on each paint, so a rebinding shows at once. kept
    // holds the indices into rows of those matching the tab and search text.
    const auto rows = buildHelpRows (getKeyBindings());
    const auto kept = filterHelpRows (rows, help.tab, help.searchText);
    const auto t = l.listTop(), lh = l.commandListHeight(), rh = HelpOverlayLayout::commandRowHeight;
    {
        juce::Graphics::ScopedSaveState clip (g);
        // The clip confines rows to the list; rows more than a row beyond either end are skipped
        // outright.
        g.reduceClipRegion (Rect (L, t, cw, lh).getSmallestIntegerContainer());
        const auto labelFont = makeBoldFont (14.0f), descriptionFont = makeRegularFont (14.0f);
        for (size_t k = 0; k < kept.size(); ++k)
        {
            const auto y = t - help.scroll + rh * (float) k;
            if (y + rh <= t - rh || y >= t + lh + rh)
                continue;
            // The stripes follow each row's position in the filtered list, not its index in rows.
            if (k % 2 == 0)
                box (g, { L, y, cw, rh }, 0.0f, juce::Colour (0x0cffffffu));
            const auto& row = rows[(size_t) kept[k]];
            text (g, row.label, { L + 10.0f, y, 220.0f, rh }, juce::Colour (0xffe2e8f0u), labelFont, J::centredLeft);
            text (g, row.description, { L + 235.0f, y, l.pw - 275.0f, rh }, juce::Colour (0xff94a3b8u), descriptionFont, J::centredLeft);
        }
        // The scroll bar is drawn inside the same clip, so it shows only within the list.
        scrollBar (g, l, t, lh, rh * (float) kept.size(), help.scroll);
    }

    // The count is of the filtered rows, so it shrinks as the search narrows.
    text (g, juce::String ((int) kept.size()) + " commands", { l.px + l.pw - 140.0f, l.py + l.ph - 50.0f, 120.0f, 20.0f },
          juce::Colour (0xff475569u), makeRegularFont (11.0f), J::centredRight);
    const Rect customize (L, l.py + l.ph - 52.0f, 240.0f, 40.0f);
    box (g, customize, 6.0f, juce::Colour (0xff334155u));
    g.setColour (juce::Colour (0xff94a3b8u));
    g.drawRoundedRectangle (customize, 6.0f, 1.0f);
    text (g, "Customize Shortcuts", customize, juce::Colour (0xffe2e8f0u), makeBoldFont (16.0f), J::centred);
}

// One of a row's two key boxes: "..." while it waits for a key, the key, or
// what an empty box offers.
void keyBox (juce::Graphics& g, Rect r, bool capturing, const juce::String& label, bool isDefault, bool primary, juce::Colour accent)
{
    // Capture takes precedence over a bound key. An empty box reads "none" in red for the primary
    // key but a muted "+" for the alternate.
    if (capturing)
    {
        box (g, r, 5.0f, accent);
        text (g, "...", r, juce::Colours::white, makeBoldFont (14.0f), J::centred);
    }
    else if (label.isNotEmpty())
    {
        // A bound key's box is coloured by whether the action still has its default binding.
        box (g, r, 5.0f, juce::Colour (isDefault ? 0xff334155u : 0xff2563ebu));
        text (g, label, r, juce::Colours::white, makeBoldFont (14.0f), J::centred);
    }
    else if (primary)
    {
        box (g, r, 5.0f, juce::Colour (0x40ef4444u));
        text (g, "none", r, juce::Colour (0xffef4444u), makeBoldFont (12.0f), J::centred);
    }
    else
    {
        box (g, r, 5.0f, juce::Colour (0x20ffffffu));
        text (g, "+", r, juce::Colour (0xff64748bu), makeBoldFont (14.0f), J::centred);
    }
}

void paintKeysTab (juce::Graphics& g, const HelpOverlayLayout& l, const RollHelpKeys& help, juce::Colour accent)
{
    const auto& bindings = getKeyBindings();
    const auto L = l.contentLeft(), cw = l.contentWidth(), t = l.listTop(), lh = l.keyListHeight();
    const auto rh = HelpOverlayLayout::keyRowHeight;
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (Rect (l.px + 10.0f, t, l.pw - 20.0f, lh).getSmallestIntegerContainer());
    const auto& order = shortcutActionOrder();
    for (size_t i = 0; i < order.size(); ++i)
    {
        const auto id = order[i];
        // Rows follow shortcutActionOrder, and the layout places each one by its index with the
        // scroll applied.
        const auto y = l.keyRowY ((int) i, help.scroll);
        if (y + rh < t - rh || y > t + lh + rh)
            continue;
        // Only the row being captured is highlighted, and captureAltKey picks which of its two
        // boxes shows "...".
        const bool onRow = help.captureActive && help.captureActionId == id;
        if (onRow)
            box (g, { L, y, cw, 36.0f }, 5.0f, juce::Colour (0xff1e3a5fu));
        else if (i % 2 == 0)
            box (g, { L, y, cw, 36.0f }, 0.0f, juce::Colour (0x0cffffffu));
        // One default flag for the whole action colours both of its boxes.
        const bool isDefault = bindings.isDefault (id);
        keyBox (g, l.keyBox (y), onRow && ! help.captureAltKey, bindings.getKeyLabel (id), isDefault, true, accent);
        keyBox (g, l.altKeyBox (y), onRow && help.captureAltKey, bindings.getAltKeyLabel (id), isDefault, false, accent);
        const auto& binding = bindings.getShortcut (id);
        text (g, binding.displayName, { L + 114.0f, y, cw - 210.0f, rh }, juce::Colour (0xffe2e8f0u), makeRegularFont (14.0f), J::centredLeft);
        text (g, binding.group, { L + cw - 90.0f, y, 80.0f, rh }, juce::Colour (0xff64748bu), makeRegularFont (12.0f), J::centredRight);
    }
    scrollBar (g, l, t, lh, rh * (float) order.size(), help.scroll);
}

void paintModifiersTab (juce::Graphics& g, const HelpOverlayLayout& l)
{
    const auto& bindings = getKeyBindings();
    const auto L = l.contentLeft(), cw = l.contentWidth();
    text (g, juce::String ("Click modifier to cycle: ") + "Ctrl / Alt / Shift", { L, l.py + 110.0f, cw, 22.0f },
          juce::Colour (0xff94a3b8u), makeRegularFont (13.0f), J::centredLeft);
    const auto& order = modifierActionOrder();
    // The modifiers tab does not scroll: rows sit at the layout's fixed positions.
    for (size_t i = 0; i < order.size(); ++i)
    {
        const auto id = order[i];
        const auto y = l.modifierRowY ((int) i);
        const bool conflict = bindings.modifierConflicts (id);
        juce::Colour pill (bindings.isModifierDefault (id) ? 0xff334155u : 0xff2563ebu);
        // A conflicting modifier turns its row and pill red, and its second line names the binding
        // it conflicts with instead of the description.
        if (conflict)
        {
            box (g, { L, y, cw, 46.0f }, 5.0f, juce::Colour (0x30ef4444u));
            pill = juce::Colour (0xffdc2626u);
        }
        else if (i % 2 == 0)
            box (g, { L, y, cw, 46.0f }, 0.0f, juce::Colour (0x0cffffffu));
        const auto& binding = bindings.getModifierBinding (id);
        box (g, l.modifierPill ((int) i), 5.0f, pill);
        text (g, modifierDisplayName (binding), l.modifierPill ((int) i), juce::Colours::white, makeBoldFont (13.0f), J::centred);
        text (g, binding.displayName, { L + 80.0f, y, cw - 100.0f, 24.0f },
              juce::Colour (conflict ? 0xfffca5a5u : 0xffe2e8f0u), makeRegularFont (14.0f), J::centredLeft);
        const Rect second (L + 80.0f, y + 22.0f, cw - 100.0f, 20.0f);
        if (conflict)
            text (g, "Conflicts with " + bindings.getModifierConflictName (id), second, juce::Colour (0xffef4444u), makeBoldFont (12.0f), J::centredLeft);
        else
            text (g, binding.description, second, juce::Colour (0xff64748bu), makeRegularFont (12.0f), J::centredLeft);
    }
}

void paintEditorFooter (juce::Graphics& g, const HelpOverlayLayout& l, const RollHelpKeys& help, juce::Colour accent)
{
    const auto fy = l.footerY();
    const Rect reset (l.px + l.pw - 250.0f, fy, 140.0f, 36.0f);
    box (g, reset, 6.0f, juce::Colour (0xff7f1d1du));
    text (g, "Reset Defaults", reset, juce::Colour (0xfffca5a5u), makeBoldFont (14.0f), J::centred);

    // While any modifier conflicts, Done is greyed and the status line shows the conflict message
    // in place of any statusText.
    const bool conflict = getKeyBindings().hasAnyModifierConflict();
    const Rect done (l.px + l.pw - 100.0f, fy, 80.0f, 36.0f);
    box (g, done, 5.0f, conflict ? juce::Colour (0xff475569u) : accent);
    text (g, "Done", done, conflict ? juce::Colour (0xff94a3b8u) : juce::Colours::white, makeBoldFont (14.0f), J::centred);

    const Rect status (l.contentLeft(), fy, l.pw - 250.0f - 28.0f - 20.0f, 36.0f);
    if (conflict)
        text (g, "Resolve modifier conflicts to continue", status, juce::Colour (0xffef4444u), makeBoldFont (12.0f), J::centredLeft);
    else if (help.statusText.isNotEmpty())
        text (g, help.statusText, status, juce::Colour (0xfffbbf24u), makeRegularFont (12.0f), J::centredLeft);
}

// Drawn last, over the top of the scrolled list.
void paintEditorHeader (juce::Graphics& g, const HelpOverlayLayout& l, const RollHelpKeys& help, juce::Colour accent)
{
    const auto L = l.contentLeft(), cw = l.contentWidth();
    // The band matches the panel's fill and is inset one pixel, so the panel's border stays
    // visible around it.
    box (g, { l.px + 1.0f, l.py + 1.0f, l.pw - 2.0f, 102.0f }, 0.0f, juce::Colour (0xff1e293bu));
    text (g, "Customize Shortcuts", { L, l.py + 10.0f, cw, 24.0f }, juce::Colours::white, makeBoldFont (18.0f), J::centredLeft);
    text (g, "Work in progress - rebinding may cause unexpected interactions", { L, l.py + 32.0f, cw, 18.0f },
          juce::Colour (0xfffbbf24u), makeBoldFont (12.0f), J::centredLeft);
    text (g, "Click to rebind  |  RClick clear  |  Esc cancel", { l.px + l.pw - 320.0f, l.py + 12.0f, 300.0f, 22.0f },
          juce::Colour (0xff64748bu), makeRegularFont (11.0f), J::centredRight);
    const char* const names[] = { "Keys", "Modifiers" };
    for (int i = 0; i < 2; ++i)
    {
        const auto r = l.editorTab (i);
        // Tab 0 is Keys and tab 1 is Modifiers, the same numbering paintHelpOverlayLayer uses to
        // pick the body.
        const bool selected = help.editorTab == i;
        box (g, r, 20.0f, selected ? accent.withAlpha (0.25f) : juce::Colour (0xff263345u));
        if (selected)
        {
            g.setColour (accent);
            g.drawRoundedRectangle (r, 20.0f, 1.0f);
        }
        text (g, names[i], r, selected ? juce::Colours::white : juce::Colour (0xff94a3b8u), makeBoldFont (16.0f), J::centred);
    }
}
} // namespace

void paintHelpOverlayLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (! context.model.panels.helpOpen)
        return;
    const auto width = context.geometry.getWidth(), height = context.geometry.getHeight();
    const HelpOverlayLayout l (width, height);
    const auto accent = RollColours (context.theme).accent;
    const auto& help = context.model.helpKeys;

    // The translucent wash over the whole roll, then the panel and its border, lie under either
    // view.
    g.setColour (juce::Colour (0xdd0f172au));
    g.fillRect (0, 0, width, height);
    box (g, l.panel(), 10.0f, juce::Colour (0xff1e293bu));
    g.setColour (juce::Colour (0xff334155u));
    g.drawRoundedRectangle (l.panel(), 10.0f, 1.5f);

    // Without the editor open, only the command list is drawn, with no footer or header.
    if (! help.editorOpen)
    {
        paintCommandList (g, l, help, accent);
        return;
    }
    // The editor's header is painted after the tab body and footer so it lies over them.
    if (help.editorTab == 0)
        paintKeysTab (g, l, help, accent);
    else
        paintModifiersTab (g, l);
    paintEditorFooter (g, l, help, accent);
    paintEditorHeader (g, l, help, accent);
}
