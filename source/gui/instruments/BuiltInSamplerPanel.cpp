/*
 * Draws the built-in sampler's page by hand and handles its input: a header with a load button and
 * tabs, a waveform child, a row of sample settings, and envelope and filter sections. Each paint
 * rebuilds the clickable areas (loadBounds, synthTabBounds, rootBounds, filterTickBounds and
 * controls), and the mouse handlers test against them, so hit-testing follows the last painted
 * layout. Files reach loadSample from the chooser or a drop. The decoding is handed to reads, and
 * the result comes back to takeSample, which swaps the engine's sample and sets the message shown
 * in place of the hint. A 50 ms timer runs only while the page is visible and follows changes made
 * elsewhere.
 */
#include "gui/instruments/BuiltInSamplerPanel.h"

#include <algorithm>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Fonts.h"
#include "gui/files/ChosenFile.h"
#include "editor/ThemeManager.h"
#include "gui/instruments/InstrumentGraphs.h"
#include "gui/instruments/PageChrome.h"
#include "gui/instruments/SamplerKnobBinding.h"

namespace
{
const juce::Colour green (0xff22c55e);
const juce::Colour violet (0xffa78bfa);

float waveformHeight (float h)
{
    // Takes 22% of the page height, at most 100 px: a 300 px page gives 66 and a 600 px page gives
    // 100. resized and paint both use it, so the waveform child and the painted hint line up.
    return std::min (0.22f * h, 100.0f);
}

// Each of red, green and blue moved toward white, so the outline reads as a
// lighter edge of the section's own colour.
juce::Colour towardWhite (juce::uint32 argb)
{
    const juce::Colour c (argb);
    // Each channel keeps about 87% of its distance from 255, so 0 becomes 33 and 200 becomes 207.
    // Alpha is fixed at 0x4c whatever the input.
    auto lift = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * 0.86956525f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), (juce::uint8) 0x4c);
}

void paintSectionBox (juce::Graphics& g, const char* title, juce::Rectangle<float> r, juce::uint32 fill)
{
    // The layers are a dark halo 1.5 px outside, then the section fill, then a nearly opaque dark
    // inset 2 px in. The fill therefore shows only as a thin rim inside the lighter outline.
    g.setColour (juce::Colour (0xff060a14));
    g.fillRoundedRectangle (r.expanded (1.5f), 7.0f);
    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (juce::Colour (0xd90a1018));
    g.fillRoundedRectangle (r.reduced (2.0f), 5.0f);
    g.setColour (juce::Colour (0xffd8e4f0));
    g.setFont (makeBoldFont (13.0f));
    g.drawText (title, juce::Rectangle<float> (r.getX() + 8, r.getY() + 2, r.getWidth() - 16, 20), juce::Justification::centred);
    g.setColour (towardWhite (fill));
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
}

void paintGraphBox (juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 fill, juce::uint32 outline,
                    const char* caption, float captionWidth, juce::uint32 captionColour)
{
    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (outline));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (juce::Colour (captionColour));
    g.setFont (makeBoldFont (7.0f));
    g.drawText (caption, juce::Rectangle<float> (box.getRight() - captionWidth - 4.0f, box.getY() + 3, captionWidth, 10),
                juce::Justification::centredRight);
}
} // namespace

BuiltInSamplerPanel::BuiltInSamplerPanel() : reads (*this, "sample reader")
{
    setWantsKeyboardFocus (true);
    addChildComponent (waveform);
    // This is the default picker and can be replaced through chooseSampleFile. The chooser is kept
    // in a member because launchAsync returns at once while the dialog stays open. Its patterns
    // list the same extensions that isSampleFileName accepts.
    chooseSampleFile = [this] (std::function<void (const juce::File&)> done)
    {
        chooser = std::make_unique<juce::FileChooser> ("Load Sample", juce::File(), "*.wav;*.aif;*.aiff;*.flac;*.ogg;*.mp3", true);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [done, safe = SafePointer<BuiltInSamplerPanel> (this)] (const juce::FileChooser& fc) {
                                  // The panel pointer goes through a SafePointer, which yields
                                  // null if the panel was deleted while the dialog was open.
                                  done (chosenFile (fc, safe.getComponent()));
                              });
    };
}

void BuiltInSamplerPanel::visibilityChanged()
{
    // A hidden page's ticks would only wake the program to find nothing to
    // draw.
    if (isVisible())
        startTimer (50);
    else
        stopTimer();
}

BuiltInSamplerPanel::~BuiltInSamplerPanel()
{
    stopTimer();
    chooser.reset();
}

void BuiltInSamplerPanel::setEngine (BuiltInSampler* sampler)
{
    engine = sampler;
    waveform.engine = sampler;
    // The waveform stays hidden while the drop highlight shows, and a null engine hides it too.
    waveform.setVisible (sampler != nullptr && ! dropHighlight);
    waveform.refreshOverview();
    repaint();
}

bool BuiltInSamplerPanel::isSampleFileName (const juce::String& path)
{
    const int dot = path.lastIndexOfChar ('.');
    // The dot must be in the last path segment. "takes.v2/kick" is refused because its dot comes
    // before the slash, while "a/b.WAV" gives ".wav" after lowercasing and is accepted. A path
    // with no dot returns false.
    if (dot < 0 || dot < path.lastIndexOfChar ('/') || dot < path.lastIndexOfChar ('\\'))
        return false;
    static const juce::StringArray extensions { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".mp3" };
    return extensions.contains (path.substring (dot).toLowerCase());
}

namespace
{
struct DecodedSample
{
    std::unique_ptr<SampleData> sample;
    // Starts as unreadable, so a reason is still reported if the loader leaves it untouched.
    SampleFileLoader::Refusal why = SampleFileLoader::Refusal::unreadable;
    bool cutShort = false;
};
} // namespace

void BuiltInSamplerPanel::loadSample (const juce::File& file)
{
    // Without an engine there is nothing to load into, and an empty path is dropped before any
    // read starts.
    if (engine == nullptr || file.getFullPathName().isEmpty())
        return;
    const auto path = file.getFullPathName();
    // The decode callable gets a stop token and captures only the path string. Its DecodedSample
    // is passed by value to the second callable, which hands it to takeSample.
    reads.read<DecodedSample> (
        file,
        [path] (const OutsideReads::Stop& stop)
        {
            DecodedSample decoded;
            decoded.sample = SampleFileLoader::load (path, &decoded.why, stop, &decoded.cutShort);
            return decoded;
        },
        [this, file] (DecodedSample decoded)
        { takeSample (file, std::move (decoded.sample), decoded.why, decoded.cutShort); });
}

void BuiltInSamplerPanel::takeSample (const juce::File& file, std::unique_ptr<SampleData> sample,
                                      SampleFileLoader::Refusal why, bool cutShort)
{
    if (engine == nullptr)
        return;
    // Read before setSample, so the failure message can say whether an earlier sample remains.
    const bool hadSample = engine->hasSample();
    const bool loaded = sample != nullptr;
    engine->setSample (std::move (sample));
    // The page is the only place a person would learn why nothing changed.
    // The same for a file cut short: what loaded is not all it was meant to hold.
    if (loaded)
        loadMessage = cutShort ? shownFileName (file) + " was cut short: only the sound before the cut is loaded."
                               : juce::String();
    else
        loadMessage = "Could not load " + shownFileName (file) + ": " + SampleFileLoader::describe (why)
                    + (hadSample ? " The old sample is kept." : "");
    // The overview, the waveform and the page are redrawn whether or not loading worked, so the
    // new message appears at once.
    waveform.refreshOverview();
    waveform.repaint();
    repaint();
}

void BuiltInSamplerPanel::openChooser()
{
    juce::Component::SafePointer<BuiltInSamplerPanel> self (this);
    chooseSampleFile ([self] (const juce::File& file)
    {
        // A default File, as when the dialog is cancelled, loads nothing, and a deleted panel is
        // skipped.
        if (self != nullptr && file != juce::File())
            self->loadSample (file);
    });
}

//==============================================================================
void BuiltInSamplerPanel::resized()
{
    const float w = (float) getWidth();
    // This is the same rectangle paint uses for the drop highlight, so the highlight covers
    // exactly where the waveform sits.
    waveform.setBounds (juce::Rectangle<float> (10.0f, 44.0f, w - 20.0f, waveformHeight ((float) getHeight())).toNearestInt());
}

void BuiltInSamplerPanel::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto& theme = getThemeManager();
    // controls is cleared here and refilled by paintKnob and paintValueButton. After an early
    // return (no engine, or the drop highlight) no knob or button can be hit.
    controls.clear();
    PageChrome::paintBackground (g, w, h);
    if (engine == nullptr)
        return;
    paintHeader (g, w);
    const float H = waveformHeight (h);
    // While a file is dragged over the page, only the drop target is drawn. Everything below it is
    // skipped until the drag ends.
    if (dropHighlight)
    {
        const auto accent = theme.getAccentColour();
        const juce::Rectangle<float> area { 10.0f, 44.0f, w - 20.0f, H };
        g.setColour (juce::Colour (0xff080c12));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (accent.withAlpha (0.15f));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (accent);
        g.drawRoundedRectangle (area, 6.0f, 2.0f);
        g.setFont (makeBoldFont (14.0f));
        g.drawText ("Drop sample here", area, juce::Justification::centred);
        return;
    }
    // A file that would not load is named where the hint stands, with why.
    g.setFont (makeRegularFont (8.5f));
    const juce::Rectangle<float> hintArea { 10, 44 + H + 1, w - 20, 10 };
    if (loadMessage.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfff87171));
        g.drawText (loadMessage, hintArea, juce::Justification::centred);
    }
    else if (engine->hasSample())
    {
        g.setColour (theme.getDimTextColour());
        g.drawText ("Hold Shift to snap to zero crossing  |  Scroll to zoom", hintArea, juce::Justification::centred);
    }
    // The layout runs down from the waveform. With H at 66, the SAMPLE label sits at 122, the row
    // at 138 and the sections at 200.
    const float y0 = 44.0f + H + 12.0f;
    g.setColour (green.withAlpha (0.5f));
    g.setFont (makeBoldFont (10.0f));
    g.drawText ("SAMPLE", juce::Rectangle<float> (10, y0, 100, 14), juce::Justification::centredLeft);
    g.setColour (green.withAlpha (0.12f));
    g.drawHorizontalLine ((int) (y0 + 7), 14.0f + makeBoldFont (10.0f).getStringWidthFloat ("SAMPLE"), w - 10);
    const float y1 = y0 + 16.0f;
    paintSampleRow (g, w, y1);
    paintSections (g, w, y1 + 62.0f, h);
}

void BuiltInSamplerPanel::paintHeader (juce::Graphics& g, float w)
{
    const auto& theme = getThemeManager();
    const auto accent = theme.getAccentColour();
    PageChrome::paintHeaderBar (g, w);
    const float titleEnd = PageChrome::paintTitle (g, "Sampler");

    // Stored on each paint, so mouseDown finds the button where it was last drawn, just after the
    // title whatever the title's width.
    loadBounds = { titleEnd + 8.0f, 9.0f, 55.0f, 24.0f };
    g.setColour (accent.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (loadBounds, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle (loadBounds, 4.0f, 1.0f);
    g.setColour (accent);
    g.setFont (makeBoldFont (10.0f));
    g.drawText ("LOAD", loadBounds, juce::Justification::centred);

    const float nameX = loadBounds.getX() + 63.0f;
    const bool has = engine->hasSample();
    g.setFont (makeRegularFont (12.0f));
    g.setColour (has ? theme.getTextColour() : theme.getSecondaryTextColour());
    // The name's width leaves 180 px on the right for the two tabs.
    g.drawText (has ? engine->getSampleName() : juce::String ("No sample loaded"),
                juce::Rectangle<float> (nameX, 5, w - nameX - 180, 32), juce::Justification::centredLeft);

    synthTabBounds = { w - 136, 12, 60, 18 };
    PageChrome::paintTab (g, synthTabBounds, "Synth", false);
    PageChrome::paintTab (g, { w - 76, 12, 60, 18 }, "Sampler", true);
}

void BuiltInSamplerPanel::paintSampleRow (juce::Graphics& g, float w, float y1)
{
    const auto dim = getThemeManager().getDimTextColour();
    // Centres a row 402 px wide. On an 800 px page b is 199, the root box starts at 201 and the
    // interpolation button ends at 601.
    const float b = (w - 402.0f) / 2.0f;
    rootBounds = { b + 2, y1 + 2, 68, 40 };
    g.setColour (juce::Colour (0xff111827));
    g.fillRoundedRectangle (rootBounds, 4.0f);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawRoundedRectangle (rootBounds, 4.0f, 0.8f);
    g.setColour (dim);
    g.setFont (makeRegularFont (9.0f));
    g.drawText ("ROOT", rootBounds.withHeight (12).translated (0, 2), juce::Justification::centred);
    const auto* sample = engine->getCurrentSample();
    g.setColour (green);
    g.setFont (makeBoldFont (14.0f));
    // With no sample the root shows note 60.
    g.drawText (SampleWaveformView::noteName (sample != nullptr ? sample->rootNote.load() : 60),
                rootBounds.withTrimmedTop (14), juce::Justification::centred);
    const float cx = rootBounds.getX() + 58.0f, cy = rootBounds.getY() + 26.0f;
    juce::Path arrow;
    arrow.addTriangle (cx - 3, cy - 2, cx + 3, cy - 2, cx, cy + 2);
    g.setColour (dim);
    g.fillPath (arrow);

    paintValueButton (g, { b + 72, y1, 72, 44 }, SamplerParam::Loop, green);
    paintKnob (g, b + 175, y1, SamplerParam::Octave, green);
    paintKnob (g, b + 237, y1, SamplerParam::Semitones, green);
    paintKnob (g, b + 299, y1, SamplerParam::Level, green);
    paintValueButton (g, { b + 330, y1, 72, 44 }, SamplerParam::Interpolation, juce::Colour (0xfff59e0b));
}

void BuiltInSamplerPanel::paintSections (juce::Graphics& g, float w, float sy, float h)
{
    // Two equal columns with 10 px margins and a 6 px gap: an 800 px page gives sw 387 and puts
    // the filter column at x 403. Each graph is 65% of the column width less 24 px, and 35% of the
    // section height with a minimum of 40 px. It is centred in its column, 26 px below the section
    // top.
    const float sw = (w - 26.0f) / 2.0f, sh = h - sy - 6.0f;
    const float gw = (sw - 24.0f) * 0.65f, gh = std::max (0.35f * sh, 40.0f);
    const juce::Rectangle<float> envelope { 10, sy, sw, sh }, filter { sw + 16, sy, sw, sh };
    auto graphIn = [&] (juce::Rectangle<float> section) { return juce::Rectangle<float> (section.getX() + (sw - gw) / 2.0f, sy + 26.0f, gw, gh); };
    paintEnvelopeSection (g, envelope, graphIn (envelope));
    paintFilterSection (g, filter, graphIn (filter));
}

void BuiltInSamplerPanel::paintEnvelopeSection (juce::Graphics& g, juce::Rectangle<float> section, juce::Rectangle<float> graph)
{
    paintSectionBox (g, "ENVELOPE", section, 0xff2a2210);
    paintGraphBox (g, graph, 0xff1a1808, 0xff3a3018, "AHDSR", 42.0f, 0xff5a4a28);
    InstrumentGraphs::paintEnvelope (g, graph.reduced (3.0f), InstrumentGraphs::envelopeOf (*engine), 1.8f);

    const float sw = section.getWidth();
    // Knob spacing is a fifth of the inner width, capped at 54. With sw 387, k is 54 and the five
    // centres run from 95.5 to 311.5. The +10 offset matches the envelope column's x.
    const float k = std::min (54.0f, (sw - 14.0f) / 5.0f);
    const SamplerParam ids[] = { SamplerParam::Attack, SamplerParam::Hold, SamplerParam::Decay, SamplerParam::Sustain, SamplerParam::Release };
    for (int n = 0; n < 5; ++n)
        paintKnob (g, (sw - 4.0f * k) / 2.0f + 10.0f + (float) n * k, graph.getBottom() + 18.0f, ids[n], juce::Colour (0xff38bdf8));
}

void BuiltInSamplerPanel::paintFilterSection (juce::Graphics& g, juce::Rectangle<float> section, juce::Rectangle<float> graph)
{
    paintSectionBox (g, "FILTER", section, 0xff162840);
    const bool on = engine->isFilterEnabled();
    const float titleW = makeBoldFont (13.0f).getStringWidthFloat ("FILTER");
    // The tick sits 6 px right of the centred title, whose width is measured in the same font
    // paintSectionBox uses.
    filterTickBounds = PageChrome::paintTick (g, { section.getCentreX() + titleW / 2.0f + 6.0f, section.getY() + 5.5f }, on);

    paintGraphBox (g, graph, 0xff0a1420, 0xff1a3050, "RESPONSE", 62.0f, 0xff2a5070);
    InstrumentGraphs::paintResponse (g, graph.reduced (3.0f), engine->getFilterType(), engine->getCutoff(),
                                     engine->getResonance(), on, violet);

    const float by = graph.getBottom() + 12.0f;
    // Two 60 px buttons with an 8 px gap make 128 px, centred in the section. The Cutoff knob sits
    // on the centre line and the Resonance knob 60 px left of it.
    const float bx = section.getX() + (section.getWidth() - 128.0f) / 2.0f;
    paintValueButton (g, { bx, by, 60, 40 }, SamplerParam::FilterPower, on ? violet : getThemeManager().getDimTextColour());
    paintValueButton (g, { bx + 68.0f, by, 60, 40 }, SamplerParam::FilterType, violet);
    const float cx = section.getCentreX();
    paintKnob (g, cx, by + 54.0f, SamplerParam::Cutoff, violet);
    paintKnob (g, cx - 60.0f, by + 54.0f, SamplerParam::Resonance, violet);
}

void BuiltInSamplerPanel::paintKnob (juce::Graphics& g, float cx, float top, SamplerParam id, juce::Colour colour)
{
    // The hit box is 52 by 64 from the top, taller than the drawn knob so it also covers the value
    // and label text.
    controls.push_back ({ { cx - 26, top, 52, 64 }, id, true });
    const float cy = top + 22.0f;
    g.setColour (juce::Colour (0xff080e1a));
    g.fillEllipse (cx - 18, cy - 16, 36, 36);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff151e30), cx, cy - 18, juce::Colour (0xff222e45), cx, cy + 18, false));
    g.fillEllipse (cx - 18, cy - 18, 36, 36);
    g.setColour (juce::Colour (0x25ffffff));
    g.drawEllipse (cx - 17, cy - 17, 34, 34, 0.8f);
    g.setColour (juce::Colour (0xff2d3a4f));
    g.drawEllipse (cx - 18, cy - 18, 36, 36, 1.0f);
    // A negative position draws no arc, only the body and the text. A position above 1 draws the
    // full sweep.
    const float v = SamplerKnobBinding::getPosition (*engine, id);
    if (v >= 0.0f)
    {
        // The arc starts at 0.75 pi and spans 1.5 pi, three quarters of a turn, which leaves a
        // quarter-turn gap.
        constexpr float start = juce::MathConstants<float>::pi * 0.75f;
        constexpr float sweep = juce::MathConstants<float>::pi * 1.5f;
        juce::Path track, arc;
        track.addCentredArc (cx, cy, 21, 21, 0, start, start + sweep, true);
        arc.addCentredArc (cx, cy, 21, 21, 0, start, start + std::min (v, 1.0f) * sweep, true);
        g.setColour (juce::Colour (0xff0a1018));
        g.strokePath (track, juce::PathStrokeType (3.0f));
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (3.0f));
        // The dot marks the end of the arc, at the current position.
        const auto dot = arc.getCurrentPosition();
        g.fillEllipse (dot.x - 2.0f, dot.y - 2.0f, 4.0f, 4.0f);
    }
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (makeBoldFont (10.0f));
    g.drawText (SamplerKnobBinding::getValueText (*engine, id), juce::Rectangle<float> (cx - 20, top + 16, 40, 12), juce::Justification::centred);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (makeBoldFont (8.0f));
    g.drawText (SamplerKnobBinding::getLabel (id), juce::Rectangle<float> (cx - 22, top + 44, 44, 11), juce::Justification::centred);
}

void BuiltInSamplerPanel::paintValueButton (juce::Graphics& g, juce::Rectangle<float> r, SamplerParam id, juce::Colour colour)
{
    const auto inner = r.reduced (2.0f);
    g.setColour (juce::Colour (0xff111827));
    g.fillRoundedRectangle (inner, 4.0f);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawRoundedRectangle (inner, 4.0f, 0.8f);
    // A theme background brighter than 0.5 gets the darker grey label.
    const bool light = getThemeManager().getBackgroundColour().getBrightness() > 0.5f;
    g.setColour (juce::Colour (light ? 0xff777777 : 0xff8896a4));
    g.setFont (makeRegularFont (9.0f));
    g.drawText (SamplerKnobBinding::getLabel (id), juce::Rectangle<float> (r.getX() + 4, r.getY() + 6, r.getWidth() - 8, 12), juce::Justification::centred);
    g.setColour (colour);
    g.setFont (makeBoldFont (13.0f));
    g.drawText (SamplerKnobBinding::getValueText (*engine, id),
                juce::Rectangle<float> (r.getX() + 4, r.getY() + 18, r.getWidth() - 8, r.getHeight() - 22), juce::Justification::centred);
    controls.push_back ({ r, id, false });
}

//==============================================================================
const BuiltInSamplerPanel::Control* BuiltInSamplerPanel::controlAt (juce::Point<float> p) const noexcept
{
    // Knobs are searched first, so a knob wins wherever its box overlaps a value button. The
    // returned pointer is valid only until the next paint clears controls.
    for (bool knobs : { true, false })
        for (const auto& c : controls)
            if (c.isKnob == knobs && c.bounds.contains (p))
                return &c;
    return nullptr;
}

void BuiltInSamplerPanel::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    const auto p = e.position;
    // The load button needs an engine and the Synth tab does not. Every later target needs one,
    // hence the return before them.
    if (engine != nullptr && loadBounds.contains (p))
        openChooser();
    else if (synthTabBounds.contains (p))
    {
        if (onSwitchToSynth)
            onSwitchToSynth();
    }
    else if (engine == nullptr)
        return;
    else if (rootBounds.contains (p))
        showRootMenu();
    else if (filterTickBounds.contains (p))
        toggleFilter();
    else if (const auto* c = controlAt (p))
    {
        // Value buttons act on press. Every control then becomes the drag target, so dragging from
        // a button also adjusts it through SamplerKnobBinding::adjust.
        if (! c->isKnob)
            pressValueButton (c->id);
        activeParam = (int) c->id;
        lastDragY = p.y;
    }
}

void BuiltInSamplerPanel::toggleFilter()
{
    engine->setFilterEnabled (! engine->isFilterEnabled());
    repaint();
}

void BuiltInSamplerPanel::pressValueButton (SamplerParam id)
{
    auto* sample = engine->getCurrentSample();
    // With no sample the mode reads 0, so only setLoopMode is reached then. The loop mode steps
    // from 0 to 1, from 1 to 2, and from anything else to 0.
    const int mode = sample != nullptr ? sample->loopMode.load() : 0;
    if (id == SamplerParam::Loop)
    {
        // Leaving ping-pong needs no loop points, so the mode is set alone.
        if (mode == 1)
            engine->setLoopMode (2);
        else if (mode != 0)
            sample->loopMode.store (0);
        else
            engine->setLoopMode (1);
    }
    else if (id == SamplerParam::Interpolation)
        engine->setHermite (! engine->isHermite());
    else if (id == SamplerParam::FilterPower)
        engine->setFilterEnabled (! engine->isFilterEnabled());
    else if (id == SamplerParam::FilterType)
    {
        const int type = engine->getFilterType();
        // Filter types step through 0 to 4 and wrap, so 4 becomes 0. Any value out of that range
        // also resets to 0.
        engine->setFilterType (type >= 0 && type < 4 ? type + 1 : 0);
    }
    waveform.repaint();
    repaint();
}

void BuiltInSamplerPanel::showRootMenu()
{
    const auto* sample = engine->getCurrentSample();
    const int current = sample != nullptr ? sample->rootNote.load() : 60;
    juce::PopupMenu menu;
    // Octaves run from 0 to 10 with twelve notes each, but the last stops at 127, so "Octave 10"
    // holds eight notes.
    for (int octave = 0; octave <= 10; ++octave)
    {
        juce::PopupMenu sub;
        for (int note = octave * 12; note < std::min (128, octave * 12 + 12); ++note)
            sub.addItem (note + 1, SampleWaveformView::noteName (note), true, note == current);
        menu.addSubMenu ("Octave " + juce::String (octave), sub);
    }
    juce::Component::SafePointer<BuiltInSamplerPanel> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (juce::Rectangle<float> (rootBounds.getX(), rootBounds.getBottom(), rootBounds.getWidth(), 1.0f).toNearestInt())),
                        [self] (int result)
                        {
                            // The callback can run after the panel or its engine is gone, hence
                            // both checks.
                            if (self != nullptr && result > 0 && self->engine != nullptr)
                            {
                                self->engine->setRootNote (result - 1);
                                self->repaint();
                            }
                        });
}

void BuiltInSamplerPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Moves under 2 px leave lastDragY untouched, so a slow drag adds up until it passes the
    // threshold instead of being lost.
    if (engine == nullptr || activeParam < 0 || std::abs (lastDragY - e.position.y) < 2.0f)
        return;
    // Upward movement gives a positive delta.
    const float d = lastDragY - e.position.y;
    lastDragY = e.position.y;
    if (SamplerKnobBinding::adjust (*engine, (SamplerParam) activeParam, d))
        repaint();
}

void BuiltInSamplerPanel::mouseUp (const juce::MouseEvent&)
{
    // Ends the drag, so the next drag needs a new press on a control.
    activeParam = -1;
}

void BuiltInSamplerPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (engine == nullptr)
        return;
    if (const auto* c = controlAt (e.position))
        if (SamplerKnobBinding::adjust (*engine, c->id, wheel.deltaY * 40.0f))
            repaint();
}

bool BuiltInSamplerPanel::keyPressed (const juce::KeyPress& key)
{
    // Only space is forwarded, to the enclosing editor. Other keys return false and continue up
    // the component chain.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    return editor != nullptr && editor->keyPressed (key);
}

//==============================================================================
bool BuiltInSamplerPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Accepts the drag if any one file has a sample extension.
    for (const auto& f : files)
        if (isSampleFileName (f))
            return true;
    return false;
}

void BuiltInSamplerPanel::fileDragEnter (const juce::StringArray&, int, int)
{
    dropHighlight = true;
    waveform.setVisible (false);
    repaint();
}

void BuiltInSamplerPanel::fileDragExit (const juce::StringArray&)
{
    dropHighlight = false;
    waveform.setVisible (engine != nullptr);
    repaint();
}

void BuiltInSamplerPanel::filesDropped (const juce::StringArray& files, int, int)
{
    dropHighlight = false;
    waveform.setVisible (engine != nullptr);
    // Only the first matching file is loaded, and the rest are ignored.
    for (const auto& f : files)
        if (isSampleFileName (f))
        {
            loadSample (juce::File (f));
            break;
        }
    repaint();
}

// Follows what changes elsewhere (a root found after loading, a sample loaded
// by another path) and builds the overview off the audio thread.
void BuiltInSamplerPanel::timerCallback()
{
    if (engine == nullptr || ! isShowing())
        return;
    // The waveform repaints only when its overview was refreshed, but the page repaints on every
    // tick, so a new root note or sample name shows within one tick.
    if (waveform.refreshOverview())
        waveform.repaint();
    repaint();
}
