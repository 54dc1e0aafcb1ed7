/*
 * Paints a guide card over its whole parent: a dark wash, a rounded box sized to the guide's
 * steps, a title, a close mark, numbered wrapped steps and an OK button. Each paint lays out every
 * step again, works out the box height from the rows, and records the box, close and OK rectangles
 * that mouseDown then tests. Every way out goes through close and onClose, which openGuideOver
 * wires to remove and delete the dialog on a later turn of the message loop.
 */
#include "gui/hosting/MpeGuideDialog.h"

#include "editor/ButtonPalette.h"
#include "editor/DismissKeys.h"
#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

namespace
{
constexpr float boxWidth = 540.0f;
// Wrapping width for the steps, used both to lay them out and to draw them, so the measured height
// is the drawn height.
constexpr float textWidth = 448.0f;

juce::TextLayout layoutStep (const juce::String& step)
{
    juce::AttributedString text;
    text.append (step.trim(), makeRegularFont (15.0f), juce::Colours::white.withAlpha ((juce::uint8) 230));
    text.setWordWrap (juce::AttributedString::byWord);
    text.setJustification (juce::Justification::topLeft);
    juce::TextLayout layout;
    // The huge height lets nothing be cut off, so the layout's height is that of the full wrapped
    // text.
    layout.createLayout (text, textWidth, 10000000.0f);
    return layout;
}

float rowHeightOf (const juce::TextLayout& layout)
{
    // At least 24, the number disc's size, plus 20 of padding: a 60-pixel layout gives 84, a
    // 10-pixel one gives 44.
    return juce::jmax (layout.getHeight() + 4.0f, 24.0f) + 20.0f;
}

// The theme's header made brighter the way the framework's brighter() does
// not: each channel moves towards white by the same factor, alpha kept.
juce::Colour brighterBy (juce::Colour c, float amount)
{
    // For a channel of 100 and amount 0.08: (255 - 100) / 1.08 is about 143.5, truncated to 143,
    // giving 255 - 143 = 112.
    const auto up = [amount] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) / (1.0f + amount))); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}
} // namespace

// A guide mentioning "No MPE" in any letter case switches the heading to the pitch-wheel one.
MpeGuideDialog::MpeGuideDialog (const juce::String& name, const juce::String& guide)
    : synthName (name),
      pitchWheelMode (guide.containsIgnoreCase ("No MPE")),
      steps (splitSteps (guide))
{
    setWantsKeyboardFocus (true);
}

juce::StringArray MpeGuideDialog::splitSteps (const juce::String& guide)
{
    juce::StringArray pieces;
    // The quote string is empty, so every comma splits. "a, ,b" keeps "a" and "b"; ", ," keeps
    // nothing, so the untrimmed guide becomes the single step.
    pieces.addTokens (guide, ",", "");
    juce::StringArray kept;
    for (const auto& piece : pieces)
        if (piece.trim().isNotEmpty())
            kept.add (piece.trim());
    if (kept.isEmpty())
        kept.add (guide);
    return kept;
}

void MpeGuideDialog::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto& theme = getThemeManager().getCurrentTheme();
    const juce::Colour accent (theme.accent), header (theme.header);

    g.fillAll (juce::Colour (0xcc000000));

    // The row heights must be known before the box, which is drawn first, can be sized.
    std::vector<juce::TextLayout> layouts;
    std::vector<float> rowHeights;
    float sum = 0.0f;
    for (const auto& step : steps)
    {
        layouts.push_back (layoutStep (step));
        rowHeights.push_back (rowHeightOf (layouts.back()));
        sum += rowHeights.back();
    }

    // Never under 200: three 44-pixel rows give 132 + 138 = 270.
    const float bh = juce::jmax (200.0f, sum + 64.0f + 54.0f + 20.0f);
    // Centred in the component; on an 800-wide dialog the box starts at x = (800 - 540) / 2 = 130.
    boxBounds = { (w - boxWidth) * 0.5f, (h - bh) * 0.5f, boxWidth, bh };
    g.setColour (brighterBy (header, 0.08f));
    g.fillRoundedRectangle (boxBounds, 10.0f);
    g.setColour (accent.withAlpha (0.3f));
    g.drawRoundedRectangle (boxBounds, 10.0f, 1.5f);

    const float x = boxBounds.getX() + 28.0f;
    float y = boxBounds.getY() + 18.0f;

    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (18.0f));
    g.drawText (synthName, (int) x, (int) y, 454, 24, juce::Justification::centredLeft, true);

    closeBounds = { boxBounds.getX() + boxWidth - 40.0f, boxBounds.getY() + 14.0f, 26.0f, 26.0f };
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.setFont (makeBoldFont (16.0f));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95")), closeBounds, juce::Justification::centred, true);

    y += 30.0f;
    g.setColour (accent);
    g.setFont (makeBoldFont (11.0f));
    g.drawText (pitchWheelMode ? "PITCH WHEEL SETUP" : "MPE SETUP GUIDE", (int) x, (int) y, 200, 16,
                juce::Justification::centredLeft, true);

    y += 26.0f;
    for (size_t i = 0; i < layouts.size(); ++i)
    {
        const float rh = rowHeights[i];
        const float c = y + 10.0f;
        g.setColour (accent.withAlpha ((juce::uint8) 51));
        g.fillEllipse (x, c, 24.0f, 24.0f);
        g.setColour (accent);
        g.drawEllipse (x, c, 24.0f, 24.0f, 1.0f);
        g.setFont (makeBoldFont (12.0f));
        g.drawText (juce::String ((int) i + 1), (int) x, (int) c, 24, 24, juce::Justification::centred, true);

        layouts[i].draw (g, { x + 36.0f, c, textWidth, rh - 20.0f });

        // A faint rule under every row but the last, its y truncated to a whole pixel.
        if (i + 1 < layouts.size())
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 15));
            g.fillRect (x + 36.0f, (float) (int) (y + rh - 1.0f), textWidth, 1.0f);
        }
        y += rh;
    }

    // 30 pixels answer the mouse while the face is 27 high: the lip counts.
    okBounds = { boxBounds.getX() + 220.0f, y + 8.0f, 100.0f, 30.0f };
    paintGreenOkButton (g, okBounds);
}

void MpeGuideDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    // Close or OK closes, a click elsewhere inside the box does nothing, and a click on the dim
    // surround closes. Before the first paint all three rectangles are empty, so any click closes.
    if (closeBounds.contains (p) || okBounds.contains (p))
        close();
    else if (! boxBounds.contains (p))
        close();
}

bool MpeGuideDialog::keyPressed (const juce::KeyPress& key)
{
    if (isPlainDismissKey (key))
    {
        close();
        return true;
    }
    return false;
}

void MpeGuideDialog::close()
{
    if (onClose)
        onClose();
}

void openGuideOver (juce::Component& parent, std::unique_ptr<MpeGuideDialog>& held, const juce::String& name,
                    const juce::String& guide)
{
    if (held != nullptr)
        parent.removeChildComponent (held.get());
    held = std::make_unique<MpeGuideDialog> (name, guide);
    auto* dialog = held.get();
    dialog->onClose = [&parent, &held, dialog]
    {
        // Deferred so the dialog is not deleted while its own mouse or key handler is still
        // running. A gone parent, or a newer dialog now in held, makes this callback do nothing.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&parent), &held, dialog]
        {
            // `held` lives as long as its parent.
            if (safe == nullptr || held.get() != dialog)
                return;
            // Detached before deletion so the parent never keeps a deleted child.
            safe->removeChildComponent (dialog);
            held.reset();
        });
    };
    parent.addAndMakeVisible (*dialog);
    dialog->setBounds (parent.getLocalBounds());
    dialog->grabKeyboardFocus();
}
