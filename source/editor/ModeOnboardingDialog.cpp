/*
 * Paints the output-mode chooser over the editor and turns a click on one of its two cards into a
 * mode choice. paint centres the frame using cardWidth and cardHeight and stores each card's
 * bounds. mouseMove and mouseDown hit-test those stored bounds, so they follow the layout of the
 * most recent paint. Hovering a card changes the cursor and redraws that card highlighted. A click
 * reports 0 for MPE or 1 for pitch wheel through onModeChosen. rememberOnboardingDone is a
 * separate call that turns the prompt off in the saved settings.
 */
#include "editor/ModeOnboardingDialog.h"

#include "settings/AppSettings.h"
#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

// The texts of one card. Title, badge and note point at string literals held in the static card
// definitions.
struct ModeOnboardingDialog::CardText
{
    const char* title;
    const char* badge;
    juce::StringArray features;
    juce::StringArray synths;
    const char* note;
};

namespace
{
const juce::Colour pitchWheelGreen (0xFF22C55E);

juce::Colour headerColour() { return juce::Colour (getThemeManager().getCurrentTheme().header); }
juce::Colour accentColour() { return getThemeManager().getAccentColour(); }

// Truncates each float toward zero into an int rectangle, so (28.7, 10.2, 314.9, 16.0) becomes
// (28, 10, 314, 16).
juce::Rectangle<int> truncated (float x, float y, float w, float h)
{
    return { (int) x, (int) y, (int) w, (int) h };
}
} // namespace

void ModeOnboardingDialog::rememberOnboardingDone()
{
    // Clears the flag and writes the settings at once, so the choice is stored without waiting for
    // another save.
    auto& settings = getAppSettings();
    settings.showModeOnboarding = false;
    settings.save();
}

bool ModeOnboardingDialog::hits (juce::Rectangle<float> r, juce::Point<float> p)
{
    // The test is half-open on the right and bottom, so a point at x = left + 314 lies outside a
    // 314 px wide card.
    return p.x >= r.getX() && p.x < r.getRight() && p.y >= r.getY() && p.y < r.getBottom();
}

void ModeOnboardingDialog::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition().toFloat();
    const bool overMpe = hits (mpeCardBounds, p);
    const bool overPitchWheel = hits (pitchWheelCardBounds, p);
    // While the pointer stays in the same region nothing changes, so moving within a card causes
    // no repaint.
    if (overMpe == hoverMpe && overPitchWheel == hoverPitchWheel)
        return;

    hoverMpe = overMpe;
    hoverPitchWheel = overPitchWheel;
    setMouseCursor (hoverMpe || hoverPitchWheel ? juce::MouseCursor::PointingHandCursor
                                                : juce::MouseCursor::NormalCursor);
    repaint();
}

void ModeOnboardingDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition().toFloat();
    // -1 means no card was hit. The cards do not overlap, so at most one branch matches.
    int mode = -1;
    if (hits (mpeCardBounds, p))
        mode = 0;
    else if (hits (pitchWheelCardBounds, p))
        mode = 1;

    if (mode >= 0 && onModeChosen)
        onModeChosen (mode);
}

void ModeOnboardingDialog::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // A radial dimming of the editor beneath: black at alpha 0xDD at the centre, shading to a
    // near-black at alpha 0xEE at the corner.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xDD000000), w / 2.0f, h / 2.0f,
                                             juce::Colour (0xEE050A18), 0.0f, 0.0f, true));
    g.fillAll();

    // Centred, overhanging the edges of a smaller editor.
    const float x0 = (float) (getWidth() - cardWidth) / 2.0f;
    const float y0 = (float) (getHeight() - cardHeight) / 2.0f;
    paintFrame (g, x0, y0);
    paintHeading (g, x0, y0);

    // The cards start 128 px below the frame top and sit 330 px apart (314 wide plus a 16 px gap),
    // so 28 + 314 + 16 + 314 + 28 = 700 spans the frame.
    const float top = y0 + 128.0f;
    mpeCardBounds = { x0 + 28.0f, top, 314.0f, 430.0f };
    pitchWheelCardBounds = { x0 + 28.0f + 330.0f, top, 314.0f, 430.0f };

    // The card texts are built once, on the first paint. Their features and synths are drawn one
    // per 23 px row, in the order given.
    static const CardText mpe { "MPE (Polyphonic)", "RECOMMENDED",
                                { "Each note bends independently", "Full pressure, slide & pan per note",
                                  "Chords with different bends", "Full Noctavelle expression" },
                                { "Vital", "Serum / Serum 2", "Pigments", "Surge XT", "Diva (MPE mode)", "Phase Plant" },
                                " Gliding & per-note params require MPE-compatible synths" };
    static const CardText pitchWheel { "Pitch Wheel", "UNIVERSAL",
                                       { "Notes + pitch wheel on channel 1", "One shared bend for all notes",
                                         "Best for leads & bass lines" },
                                       { "Omnisphere", "Kontakt", "Massive / Massive X", "Sylenth1" },
                                       " Match your synth's pitch bend range" };
    paintCard (g, mpeCardBounds, accentColour(), hoverMpe, mpe);
    paintCard (g, pitchWheelCardBounds, pitchWheelGreen, hoverPitchWheel, pitchWheel);
}

void ModeOnboardingDialog::paintFrame (juce::Graphics& g, float x0, float y0) const
{
    const auto accent = accentColour();
    g.setColour (juce::Colour (0x30000000));
    // The shadow is shifted 2 px left and 2 px down but is 4 px wider and taller, so it shows 2 px
    // at each side and 6 px below the frame.
    g.fillRoundedRectangle (x0 - 2.0f, y0 + 2.0f, 704.0f, 604.0f, 14.0f);
    g.setColour (headerColour().brighter (0.06f));
    g.fillRoundedRectangle (x0, y0, 700.0f, 600.0f, 12.0f);

    // A 4 px strip along the top that follows the card's rounded corners.
    juce::Path strip;
    // Each end of the strip curves from 2 px down the side to 12 px in along the top, roughly
    // following the frame's 12 px corner.
    strip.startNewSubPath (x0, y0 + 2.0f);
    strip.cubicTo (x0, y0 + 0.9f, x0 + 5.4f, y0, x0 + 12.0f, y0);
    strip.lineTo (x0 + 688.0f, y0);
    strip.cubicTo (x0 + 694.6f, y0, x0 + 700.0f, y0 + 0.9f, x0 + 700.0f, y0 + 2.0f);
    strip.lineTo (x0 + 700.0f, y0 + 4.0f);
    strip.lineTo (x0, y0 + 4.0f);
    strip.closeSubPath();
    // A horizontal gradient runs from the accent at the left to the pitch-wheel green at the
    // right, the colours of the two cards beneath.
    g.setGradientFill (juce::ColourGradient (accent, x0, y0, pitchWheelGreen, x0 + 700.0f, y0, false));
    g.fillPath (strip);

    g.setColour (accent.withAlpha ((juce::uint8) 64));
    g.drawRoundedRectangle (x0, y0, 700.0f, 600.0f, 12.0f, 1.0f);
}

void ModeOnboardingDialog::paintHeading (juce::Graphics& g, float x0, float y0) const
{
    const auto accent = accentColour();
    // The left edge is snapped to a whole pixel. The lines advance by 22, 34 and 32 px, so the
    // divider lands at y0 + 112, 16 px above the cards.
    const float x = (float) (int) (x0 + 28.0f);
    float y = y0 + 24.0f;

    g.setFont (makeBoldFont (13.0f));
    g.setColour (accent);
    g.drawText ("OUTPUT MODE", truncated (x, y, 644.0f, 16.0f), juce::Justification::centredLeft, false);
    y += 22.0f;
    g.setFont (makeBoldFont (24.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("Choose Your Output Mode", truncated (x, y, 644.0f, 30.0f), juce::Justification::centredLeft, false);
    y += 34.0f;
    g.setFont (makeRegularFont (12.5f));
    g.setColour (juce::Colour (0xFF7A8BA0));
    g.drawText ("You can change this anytime from the header mode pill or MIDI Routing settings.",
                truncated (x, y, 644.0f, 16.0f), juce::Justification::centredLeft, false);
    y += 32.0f;
    g.setColour (accent.withAlpha ((juce::uint8) 31));
    g.fillRect (juce::Rectangle<float> (x0 + 28.0f, y, 644.0f, 1.0f));
}

void ModeOnboardingDialog::paintCard (juce::Graphics& g, juce::Rectangle<float> card, juce::Colour base,
                                      bool hovered, const CardText& text) const
{
    const auto header = headerColour();
    const float cx = card.getX(), cy = card.getY(), cw = card.getWidth(), ch = card.getHeight();
    const float x = cx + 20.0f, width = cw - 40.0f;
    float y = cy + 18.0f;

    // Hovering brightens the fill, swaps the neutral outline for a thicker half-alpha one in the
    // card colour, and adds a faint tint inset by 1 px.
    g.setColour (header.brighter (hovered ? 0.14f : 0.02f));
    g.fillRoundedRectangle (card, 10.0f);
    g.setColour (hovered ? base.withAlpha ((juce::uint8) 128) : juce::Colour (0xFF2A3040));
    g.drawRoundedRectangle (card, 10.0f, hovered ? 1.5f : 0.8f);
    if (hovered)
    {
        g.setColour (base.withAlpha ((juce::uint8) 10));
        g.fillRoundedRectangle (cx + 1.0f, cy + 1.0f, juce::jmax (0.0f, cw - 2.0f), juce::jmax (0.0f, ch - 2.0f), 10.0f);
    }

    g.setFont (makeBoldFont (20.0f));
    g.setColour (juce::Colours::white);
    g.drawText (text.title, truncated (cx, y, cw, 22.0f), juce::Justification::centred, false);
    y += 26.0f;

    const auto badgeFont = makeBoldFont (9.0f);
    // The badge is the text width plus 8 px on each side, centred on the card: a 60 px text gives
    // a 76 px badge.
    const float bw = badgeFont.getStringWidthFloat (text.badge) + 16.0f;
    const juce::Rectangle<float> badge (cx + cw / 2.0f - bw / 2.0f, y, bw, 18.0f);
    g.setColour (base.withAlpha ((juce::uint8) 31));
    g.fillRoundedRectangle (badge, 4.0f);
    g.setFont (badgeFont);
    g.setColour (base.withAlpha ((juce::uint8) 204));
    g.drawText (text.badge, badge, juce::Justification::centred, false);
    y += 26.0f;

    // Each feature row has a 6 px dot in the card colour 6 px down the 20 px row, with the text
    // indented 14 px.
    for (const auto& feature : text.features)
    {
        g.setColour (base);
        g.fillEllipse (x, y + 6.0f, 6.0f, 6.0f);
        g.setFont (makeRegularFont (15.0f));
        g.setColour (juce::Colour (0xFFD0DAEA));
        g.drawText (feature, truncated (x + 14.0f, y, width - 14.0f, 20.0f), juce::Justification::centredLeft, false);
        y += 23.0f;
    }

    y += 10.0f;
    g.setFont (makeBoldFont (12.0f));
    g.setColour (juce::Colour (0xFF6B7A8D));
    g.drawText ("WORKS WITH", truncated (x, y, width, 16.0f), juce::Justification::centredLeft, false);
    y += 22.0f;

    g.setFont (makeRegularFont (15.0f));
    for (const auto& synth : text.synths)
    {
        g.setColour (base.withAlpha ((juce::uint8) 153));
        // Each synth row starts with a mark character in a 16 px box, in the card colour at 60%
        // alpha (153 of 255), then the name 18 px in.
        g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2713), truncated (x, y, 16.0f, 20.0f),
                    juce::Justification::centred, false);
        g.setColour (juce::Colour (0xFFA8BDD4));
        g.drawText (synth, truncated (x + 18.0f, y, width - 18.0f, 20.0f), juce::Justification::centredLeft, false);
        y += 23.0f;
    }

    y += 8.0f;
    g.setFont (makeBoldFont (13.0f));
    g.setColour (juce::Colour (0xD9F59E0B));
    // A prefix character is joined to the note; the note texts begin with a space that separates
    // them from it. The note may wrap onto two lines within 36 px.
    g.drawFittedText (juce::String::charToString ((juce::juce_wchar) 0x26A0) + text.note,
                      truncated (x, y, width, 36.0f), juce::Justification::centredLeft, 2);

    // The button is pinned 42 px above the card's bottom whatever the list lengths: in a card at y
    // = 128 that is y 516 to 544.
    const float by = cy + ch - 42.0f;
    const juce::Rectangle<float> button (x, by, width, 28.0f);
    g.setFont (makeBoldFont (12.0f));
    // When hovered, the button is filled solid in the card colour and reads "Select". Otherwise it
    // has a faint fill and a half-alpha outline, and reads "Click to select" in the outline
    // colour.
    if (hovered)
    {
        g.setColour (base);
        g.fillRoundedRectangle (button, 6.0f);
        g.setColour (juce::Colours::white);
        g.drawText ("Select", truncated (x, by, width, 28.0f), juce::Justification::centred, false);
    }
    else
    {
        g.setColour (base.withAlpha ((juce::uint8) 38));
        g.fillRoundedRectangle (button, 6.0f);
        g.setColour (base.withAlpha ((juce::uint8) 128));
        g.drawRoundedRectangle (button, 6.0f, 0.8f);
        g.drawText ("Click to select", truncated (x, by, width, 28.0f), juce::Justification::centred, false);
    }
}
