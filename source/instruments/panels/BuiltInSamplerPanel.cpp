/*
 * Draws the built-in sampler's page and turns clicks, drags, wheel moves, file drops and a file
 * chooser into calls on the engine given to setEngine. Every paint rebuilds the hit areas: the
 * load button, the synth tab, the root box and the controls list. Mouse handling therefore only
 * finds what the last paint laid out. Knobs and value buttons read and change their parameters
 * through SamplerKnobBinding, keyed by SamplerParam. A 50 ms timer keeps the waveform overview and
 * the page in step with changes made elsewhere. With no engine, the page draws only its frame.
 */
#include "instruments/panels/BuiltInSamplerPanel.h"

#include <algorithm>

#include <juce_audio_processors/juce_audio_processors.h>

#include "instruments/panels/SamplerKnobBinding.h"

namespace
{
const juce::Colour green (0xff22c55e);

float waveformHeight (float h)
{
    // The waveform view is 22% of the panel height, capped at 100 px: 400 px gives 88, and 600 px
    // gives 100. resized and paint both use it, so the view and the rows below it stay aligned.
    return std::min (0.22f * h, 100.0f);
}

void paintTab (juce::Graphics& g, juce::Rectangle<float> r, const char* text, bool current)
{
    g.setColour (juce::Colour (current ? 0x3322c55e : 0xff1e293b));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (current ? 0xff22c55e : 0xff475569));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    g.setColour (juce::Colour (current ? 0xff22c55e : 0xff64748b));
    g.setFont (juce::Font (10.0f, current ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, r, juce::Justification::centred);
}

void paintSectionBox (juce::Graphics& g, const char* title, juce::Rectangle<float> r, juce::uint32 fill)
{
    g.setColour (juce::Colour (0xff060a14));
    g.fillRoundedRectangle (r.expanded (1.5f), 7.0f);
    g.setColour (juce::Colour (fill));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (juce::Colour (0xd90a1018));
    g.fillRoundedRectangle (r.reduced (2.0f), 5.0f);
    g.setColour (juce::Colour (0xffd8e4f0));
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<float> (r.getX() + 8, r.getY() + 2, r.getWidth() - 16, 20), juce::Justification::centred);
}
} // namespace

BuiltInSamplerPanel::BuiltInSamplerPanel()
{
    setWantsKeyboardFocus (true);
    addAndMakeVisible (waveform);
    // The chooser is held in a member so it outlives this lambda while its asynchronous dialog is
    // open; launching again replaces the previous one. The result is passed on unchecked,
    // including an empty File.
    chooseSampleFile = [this] (std::function<void (const juce::File&)> done)
    {
        chooser = std::make_unique<juce::FileChooser> ("Load Sample", juce::File(), "*.wav;*.aif;*.aiff;*.flac;*.ogg;*.mp3", true);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [done] (const juce::FileChooser& fc) { done (fc.getResult()); });
    };
    startTimer (50);
}

BuiltInSamplerPanel::~BuiltInSamplerPanel()
{
    stopTimer();
    chooser.reset();
}

void BuiltInSamplerPanel::setEngine (BuiltInSampler* sampler)
{
    engine = sampler;
    // The waveform view shares the engine pointer and rebuilds its overview at once rather than on
    // the next timer tick.
    waveform.engine = sampler;
    waveform.refreshOverview();
    repaint();
}

bool BuiltInSamplerPanel::isSampleFileName (const juce::String& path)
{
    // The dot must come after the last forward or back slash, so a dot in a folder name does not
    // count: C:\a.b\kick is rejected. Kick.WAV matches because the extension is lower-cased before
    // the lookup.
    const int dot = path.lastIndexOfChar ('.');
    if (dot < 0 || dot < path.lastIndexOfChar ('/') || dot < path.lastIndexOfChar ('\\'))
        return false;
    static const juce::StringArray extensions { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".mp3" };
    return extensions.contains (path.substring (dot).toLowerCase());
}

bool BuiltInSamplerPanel::loadSample (const juce::File& file)
{
    if (engine == nullptr || file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;
    // Success is judged only by whether the engine's current-sample pointer differs after the
    // call.
    const auto* before = engine->getCurrentSample();
    engine->loadSampleFile (file.getFullPathName());
    const bool loaded = engine->getCurrentSample() != before;
    // The engine keeps the old sample when the file cannot be decoded; the
    // page is the only place a person would learn why nothing changed.
    loadMessage = loaded ? juce::String() : "Could not load " + file.getFileName() + ": the old sample is kept";
    waveform.refreshOverview();
    waveform.repaint();
    repaint();
    return loaded;
}

void BuiltInSamplerPanel::openChooser()
{
    // The SafePointer becomes null if the panel is deleted before the chooser finishes. An empty
    // File, which a cancelled dialog gives, is ignored.
    juce::Component::SafePointer<BuiltInSamplerPanel> self (this);
    chooseSampleFile ([self] (const juce::File& file)
    {
        if (self != nullptr && file != juce::File())
            self->loadSample (file);
    });
}

//==============================================================================
void BuiltInSamplerPanel::resized()
{
    const float w = (float) getWidth();
    // Matches the area paint uses for the waveform and the drop highlight: 10 px margins, 44 px
    // from the top.
    waveform.setBounds (juce::Rectangle<float> (10.0f, 44.0f, w - 20.0f, waveformHeight ((float) getHeight())).toNearestInt());
}

void BuiltInSamplerPanel::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Cleared first because the paint helpers below push every knob and value button again. With
    // no engine the list stays empty, so no control can be hit.
    controls.clear();
    g.fillAll (juce::Colour (0xff0b1120));
    g.setColour (juce::Colour (0xff1a2540));
    g.drawRoundedRectangle (1, 1, w - 2, h - 2, 8.0f, 2.5f);
    if (engine == nullptr)
        return;
    paintHeader (g, w);
    const float H = waveformHeight (h);
    // While a file is dragged over the page, the waveform component hides and its area shows the
    // drop target instead; the rest of the page is not drawn.
    waveform.setVisible (! dropHighlight);
    if (dropHighlight)
    {
        const juce::Rectangle<float> area { 10.0f, 44.0f, w - 20.0f, H };
        g.setColour (green.withAlpha (0.15f));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (green);
        g.drawRoundedRectangle (area, 6.0f, 2.0f);
        g.setFont (juce::Font (14.0f, juce::Font::bold));
        g.drawText ("Drop sample here", area, juce::Justification::centred);
        return;
    }
    g.setFont (juce::Font (8.5f));
    // A failed-load message replaces the usage hint under the waveform until a later load succeeds
    // and clears it.
    if (loadMessage.isNotEmpty())
    {
        g.setColour (juce::Colour (0xfff87171));
        g.drawText (loadMessage, juce::Rectangle<float> (10, 44 + H + 1, w - 20, 10), juce::Justification::centred);
    }
    else if (engine->hasSample())
    {
        g.setColour (juce::Colour (0xff64748b));
        g.drawText ("Hold Shift to snap to zero crossing  |  Scroll to zoom",
                    juce::Rectangle<float> (10, 44 + H + 1, w - 20, 10), juce::Justification::centred);
    }
    // The sample row starts 28 px below the waveform (12 px for the text line plus a 16 px gap),
    // and the sections start 62 px below the row's top.
    const float y1 = 44.0f + H + 12.0f + 16.0f;
    paintSampleRow (g, w, y1);
    paintSections (g, w, y1 + 62.0f, h);
}

void BuiltInSamplerPanel::paintHeader (juce::Graphics& g, float w)
{
    const juce::Rectangle<float> bar { 8, 4, w - 16, 34 };
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (bar, 6.0f);
    juce::Font bold (15.0f, juce::Font::bold);
    g.setFont (bold);
    float x = 20.0f;
    const std::pair<const char*, juce::uint32> runs[] = { { "Noct", 0xffe2e8f0 }, { "avelle", 0xff22c55e }, { " Sampler", 0xff94a3b8 } };
    for (const auto& [text, colour] : runs)
    {
        g.setColour (juce::Colour (colour));
        g.drawText (text, juce::Rectangle<float> (x, 5, 200, 32), juce::Justification::centredLeft);
        x += bold.getStringWidthFloat (text);
    }
    // The load button sits just after the measured title, so its position follows the title's font
    // width; mouseDown tests this rectangle.
    loadBounds = { x + 8.0f, 9.0f, 55.0f, 24.0f };
    g.setColour (green.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (loadBounds, 4.0f);
    g.setColour (green.withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle (loadBounds, 4.0f, 1.0f);
    g.setColour (green);
    g.setFont (juce::Font (10.0f, juce::Font::bold));
    g.drawText ("LOAD", loadBounds, juce::Justification::centred);

    const float nameX = loadBounds.getX() + 63.0f;
    g.setFont (juce::Font (12.0f));
    g.setColour (juce::Colour (engine->hasSample() ? 0xffe2e8f0 : 0xff94a3b8));
    g.drawText (engine->hasSample() ? engine->getSampleName() : juce::String ("No sample loaded"),
                juce::Rectangle<float> (nameX, 5, w - nameX - 180, 32), juce::Justification::centredLeft);

    // Only the Synth tab's rectangle is stored for clicks; the Sampler tab is drawn as current and
    // is not hit-tested.
    synthTabBounds = { w - 136, 12, 60, 18 };
    paintTab (g, synthTabBounds, "Synth", false);
    paintTab (g, { w - 76, 12, 60, 18 }, "Sampler", true);
}

void BuiltInSamplerPanel::paintSampleRow (juce::Graphics& g, float w, float y1)
{
    // Centres a row 402 px wide: with w = 802, b = 200 and the row spans 200 to 602.
    const float b = (w - 402.0f) / 2.0f;
    rootBounds = { b + 2, y1 + 2, 68, 40 };
    g.setColour (juce::Colour (0xff111827));
    g.fillRoundedRectangle (rootBounds, 4.0f);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (juce::Font (9.0f));
    g.drawText ("ROOT", rootBounds.withHeight (14).translated (0, 2), juce::Justification::centred);
    const auto* sample = engine->getCurrentSample();
    g.setColour (green);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    // With no sample, the root box shows note 60, the same default that showRootMenu marks.
    g.drawText (SampleWaveformView::noteName (sample != nullptr ? sample->rootNote.load() : 60),
                rootBounds.withTrimmedTop (14), juce::Justification::centred);

    paintValueButton (g, { b + 72, y1, 72, 44 }, SamplerParam::Loop, green);
    paintKnob (g, b + 175, y1, SamplerParam::Octave, green);
    paintKnob (g, b + 237, y1, SamplerParam::Semitones, green);
    paintKnob (g, b + 299, y1, SamplerParam::Level, green);
    paintValueButton (g, { b + 330, y1, 72, 44 }, SamplerParam::Interpolation, juce::Colour (0xfff59e0b));
}

void BuiltInSamplerPanel::paintSections (juce::Graphics& g, float w, float sy, float h)
{
    // Two boxes share the width, with 10 px outer margins and a 6 px gap: w = 826 gives sw = 400
    // and boxes at x = 10 and x = 416.
    const float sw = (w - 26.0f) / 2.0f, sh = h - sy - 6.0f;
    paintSectionBox (g, "ENVELOPE", { 10, sy, sw, sh }, 0xff2a2210);
    paintSectionBox (g, "FILTER", { sw + 16, sy, sw, sh }, 0xff162840);
    // k is the knob spacing, at most 54 px. The first knob's x, (sw - 4k)/2 + 10, centres the
    // five-knob row in the left box.
    const float k = std::min (54.0f, (sw - 14.0f) / 5.0f);
    const float top = sy + 30.0f;
    const SamplerParam env[] = { SamplerParam::Attack, SamplerParam::Hold, SamplerParam::Decay, SamplerParam::Sustain, SamplerParam::Release };
    for (int n = 0; n < 5; ++n)
        paintKnob (g, (sw - 4 * k) / 2 + 10 + n * k, top, env[n], juce::Colour (0xff38bdf8));

    const float fx = sw + 16.0f, cx = fx + sw / 2.0f;
    paintValueButton (g, { cx - 150, top, 72, 44 }, SamplerParam::FilterPower, green);
    paintValueButton (g, { cx - 74, top, 72, 44 }, SamplerParam::FilterType, juce::Colour (0xff38bdf8));
    paintKnob (g, cx + 30, top, SamplerParam::Cutoff, juce::Colour (0xff38bdf8));
    paintKnob (g, cx + 90, top, SamplerParam::Resonance, juce::Colour (0xff38bdf8));
}

void BuiltInSamplerPanel::paintKnob (juce::Graphics& g, float cx, float top, SamplerParam id, juce::Colour colour)
{
    // The hit area is 52 by 64 px around the knob and its label. controlAt returns the first
    // match, so overlapping areas resolve to the control painted first.
    controls.push_back ({ { cx - 26, top, 52, 64 }, id, true });
    const float cy = top + 22.0f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff151e30), cx, cy - 18, juce::Colour (0xff222e45), cx, cy + 18, false));
    g.fillEllipse (cx - 18, cy - 18, 36, 36);
    g.setColour (juce::Colour (0xff2d3a4f));
    g.drawEllipse (cx - 18, cy - 18, 36, 36, 1.0f);
    const float v = SamplerKnobBinding::getPosition (*engine, id);
    // A negative position draws no arc. Positions above 1 are clamped, so the arc never passes
    // three quarters of a turn from its start angle.
    if (v >= 0.0f)
    {
        constexpr float start = juce::MathConstants<float>::pi * 0.75f;
        juce::Path arc;
        arc.addCentredArc (cx, cy, 21, 21, 0, start, start + std::min (v, 1.0f) * juce::MathConstants<float>::pi * 1.5f, true);
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (2.5f));
    }
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    g.drawText (SamplerKnobBinding::getValueText (*engine, id), juce::Rectangle<float> (cx - 24, cy - 6, 48, 12), juce::Justification::centred);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (juce::Font (8.5f, juce::Font::bold));
    g.drawText (SamplerKnobBinding::getLabel (id), juce::Rectangle<float> (cx - 26, top + 44, 52, 12), juce::Justification::centred);
}

void BuiltInSamplerPanel::paintValueButton (juce::Graphics& g, juce::Rectangle<float> r, SamplerParam id, juce::Colour colour)
{
    controls.push_back ({ r, id, false });
    const auto inner = r.reduced (2.0f);
    g.setColour (juce::Colour (0xff111827));
    g.fillRoundedRectangle (inner, 4.0f);
    g.setColour (juce::Colour (0xff1e293b));
    g.drawRoundedRectangle (inner, 4.0f, 0.8f);
    g.setColour (juce::Colour (0xff8896a4));
    g.setFont (juce::Font (9.0f));
    g.drawText (SamplerKnobBinding::getLabel (id), juce::Rectangle<float> (r.getX() + 4, r.getY() + 6, r.getWidth() - 8, 12), juce::Justification::centred);
    g.setColour (colour);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (SamplerKnobBinding::getValueText (*engine, id),
                juce::Rectangle<float> (r.getX() + 4, r.getY() + 18, r.getWidth() - 8, r.getHeight() - 22), juce::Justification::centred);
}

//==============================================================================
const BuiltInSamplerPanel::Control* BuiltInSamplerPanel::controlAt (juce::Point<float> p) const noexcept
{
    for (const auto& c : controls)
        if (c.bounds.contains (p))
            return &c;
    return nullptr;
}

void BuiltInSamplerPanel::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    const auto p = e.position;
    // Order matters: the load button needs an engine, and the Synth tab works without one. The
    // root box and the controls are only tested when an engine is present.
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
    else if (const auto* c = controlAt (p))
    {
        // Value buttons act on press. Both knobs and buttons then become the drag target, so later
        // drags adjust the same parameter.
        if (! c->isKnob)
            pressValueButton (c->id);
        activeParam = (int) c->id;
        lastDragY = p.y;
    }
}

void BuiltInSamplerPanel::pressValueButton (SamplerParam id)
{
    auto* sample = engine->getCurrentSample();
    if (id == SamplerParam::Loop && sample != nullptr)
        engine->setLoopMode (sample->loopMode.load() == 0 ? 1 : (sample->loopMode.load() == 1 ? 2 : 0));
    else if (id == SamplerParam::Interpolation)
        engine->setHermite (! engine->isHermite());
    else if (id == SamplerParam::FilterPower)
        engine->setFilterEnabled (! engine->isFilterEnabled());
    else if (id == SamplerParam::FilterType)
        engine->setFilterType ((engine->getFilterType() + 1) % 5);
    waveform.repaint();
    repaint();
}

void BuiltInSamplerPanel::showRootMenu()
{
    const auto* sample = engine->getCurrentSample();
    const int current = sample != nullptr ? sample->rootNote.load() : 60;
    juce::PopupMenu menu;
    for (int octave = 0; octave <= 10; ++octave)
    {
        juce::PopupMenu sub;
        // Octave 10 holds only notes 120 to 127 because the loop stops below 128.
        for (int note = octave * 12; note < std::min (128, octave * 12 + 12); ++note)
            sub.addItem (note + 1, SampleWaveformView::noteName (note), true, note == current);
        menu.addSubMenu ("Octave " + juce::String (octave), sub);
    }
    juce::Component::SafePointer<BuiltInSamplerPanel> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (rootBounds.toNearestInt())),
                        [self] (int result)
                        {
                            // The engine is checked again because setEngine may have cleared it
                            // while the menu was open.
                            if (self != nullptr && result > 0 && self->engine != nullptr)
                            {
                                self->engine->setRootNote (result - 1);
                                self->repaint();
                            }
                        });
}

void BuiltInSamplerPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Moves under 2 px are ignored without updating lastDragY, so slow drags build up until they
    // cross the threshold. d is positive when the mouse moves up: from y = 100 to y = 95 gives d =
    // 5.
    if (engine == nullptr || activeParam < 0 || std::abs (lastDragY - e.position.y) < 2.0f)
        return;
    const float d = lastDragY - e.position.y;
    lastDragY = e.position.y;
    if (SamplerKnobBinding::adjust (*engine, (SamplerParam) activeParam, d))
        repaint();
}

void BuiltInSamplerPanel::mouseUp (const juce::MouseEvent&)
{
    activeParam = -1;
}

void BuiltInSamplerPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (engine == nullptr)
        return;
    if (const auto* c = controlAt (e.position); c != nullptr && c->isKnob)
        if (SamplerKnobBinding::adjust (*engine, c->id, wheel.deltaY * 40.0f))
            repaint();
}

bool BuiltInSamplerPanel::keyPressed (const juce::KeyPress& key)
{
    // Only space is forwarded to the enclosing editor; returning false for other keys lets them
    // travel on up the component hierarchy.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    return editor != nullptr && editor->keyPressed (key);
}

//==============================================================================
bool BuiltInSamplerPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& f : files)
        if (isSampleFileName (f))
            return true;
    return false;
}

void BuiltInSamplerPanel::fileDragEnter (const juce::StringArray&, int, int)
{
    dropHighlight = true;
    repaint();
}

void BuiltInSamplerPanel::fileDragExit (const juce::StringArray&)
{
    dropHighlight = false;
    repaint();
}

void BuiltInSamplerPanel::filesDropped (const juce::StringArray& files, int, int)
{
    dropHighlight = false;
    // Only the first file with a sample extension is loaded; the others are ignored.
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
    // The overview is repainted only when refreshOverview reports a change, while the page itself
    // is repainted on every tick.
    if (waveform.refreshOverview())
        waveform.repaint();
    repaint();
}
