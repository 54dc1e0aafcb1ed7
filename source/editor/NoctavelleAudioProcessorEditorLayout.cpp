// Geometry and header drawing of the editor window.

#include <cmath>

#include <BinaryData.h>

#include "editor/Fonts.h"
#include "editor/HeaderPainting.h"
#include "editor/NoctavelleAudioProcessorEditor.h"
#include "editor/ThemeManager.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "engine/ProductVersion.h"

namespace
{
// The product name, split into a first word drawn as text and a second word
// drawn from the embedded wordmark image.
const char* const logoFirstWord = "Nocta";
const char* const logoSecondWord = "velle";
const char* const versionText = productVersionText;

constexpr int rowY = 10;
constexpr int rowHeight = 28;

// Widths of the header's wide widgets, in full and on a narrow header. The
// compact text buttons keep about 6 px either side of their labels.
constexpr int fullToggleWidth = 72;
constexpr int fullBpmWidth = 80;
constexpr int fullExportWidth = 66;
constexpr int compactButtonWidth = 52;
constexpr int compactBpmWidth = 68;
constexpr int exportRightInset = 224;

juce::Image loadLogoImage()
{
    return juce::ImageCache::getFromMemory (BinaryData::logo_word_png, BinaryData::logo_word_pngSize);
}

juce::Font makeLogoFallbackFont (float height)
{
    static const auto face = juce::Typeface::createSystemTypefaceFor (BinaryData::Jersey10Regular_ttf,
                                                                      (size_t) BinaryData::Jersey10Regular_ttfSize);
    return juce::Font (face).withHeight (height);
}

int scaleChannel (juce::uint8 c, float factor)
{
    return (int) ((float) c * factor);
}

juce::uint8 lightenTowardsWhite (juce::uint8 c)
{
    return (juce::uint8) (int) (255.0 - (255.0 - c) * 0.8196721);
}

// The centre group's left edge when it sits centred at its full size.
int centredGroupX (int width, bool badge)
{
    return width / 2 - (badge ? 188 : 174);
}

// Without the badge the record button is 28 px narrower, and the tempo,
// FOLLOW and REVEAL move left by as much.
int badgeShift (bool badge)
{
    return badge ? 0 : 28;
}

// From the group's left edge to REVEAL's right edge.
int centreGroupSpan (int bpmWidth, int toggleWidth, bool badge)
{
    return 146 + bpmWidth + 6 + 2 * toggleWidth - badgeShift (badge);
}

void drawTextLeft (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, bool ellipsis = false)
{
    g.drawText (text, area, juce::Justification::centredLeft, ellipsis);
}
} // namespace

//==============================================================================
void NoctavelleAudioProcessorEditor::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    processor.viewState.editorW = width;
    processor.viewState.editorH = height;

    const bool narrow = headerIsNarrow (width);
    if (headerVersionShown == narrow)
    {
        // The version comes or goes and the status moves with it: nothing
        // else repaints where those texts were, when the badge or the pill
        // changed the layout and the window kept its size.
        headerVersionShown = ! narrow;
        repaint (0, 0, width, headerHeight);
    }
    layoutRightGroup (width, narrow);
    layoutCentreGroup (width, narrow);
    layoutContent (width, height);

    if (modeOnboardingDialog != nullptr)
        modeOnboardingDialog->setBounds (getLocalBounds());
    if (modalOverlay != nullptr)
        modalOverlay->setBounds (getLocalBounds());
    if (routingDialog != nullptr)
        routingDialog->setBounds (getLocalBounds());
}

// Whether the centre group, centred at its full size, would run into the
// header's texts (version included) or into EXPORT at its full width.
bool NoctavelleAudioProcessorEditor::headerIsNarrow (int width) const
{
    const bool badge = recordButton.mpeBadge;
    const int e = centredGroupX (width, badge);
    const int exportX = width - exportRightInset - fullExportWidth;
    return e < headerTextEnd (true) + 16 + outputModePill.getPreferredWidth()
           || e + centreGroupSpan (fullBpmWidth, fullToggleWidth, badge) > exportX - 8;
}

// EXPORT keeps its right edge; on a narrow header it is as compact as
// FOLLOW and REVEAL beside it.
void NoctavelleAudioProcessorEditor::layoutRightGroup (int width, bool narrow)
{
    synthTabButton.setBounds (width - 110, rowY, 100, rowHeight);
    fileButton.setBounds (width - 162, rowY, 48, rowHeight);
    undoButton.setBounds (width - 220, rowY, 26, rowHeight);
    redoButton.setBounds (width - 192, rowY, 26, rowHeight);
    const int exportWidth = narrow ? compactButtonWidth : fullExportWidth;
    exportButton.setBounds (width - exportRightInset - exportWidth, rowY, exportWidth, rowHeight);
}

// The group sits centred when it has room; on a narrow header (see
// headerIsNarrow) the version gives its room up, FOLLOW, REVEAL, the tempo
// and EXPORT narrow, and the group moves between the header's texts and
// EXPORT, so that nothing overlaps at the sizes a person uses (900 px is
// what "Reset Size" picks).
void NoctavelleAudioProcessorEditor::layoutCentreGroup (int width, bool narrow)
{
    const bool badge = recordButton.mpeBadge;
    const int recordWidth = badge ? 56 : 28;
    const int pillWidth = outputModePill.getPreferredWidth();
    const int shift = badgeShift (badge);
    const int bpmWidth = narrow ? compactBpmWidth : fullBpmWidth;
    const int toggleWidth = narrow ? compactButtonWidth : fullToggleWidth;

    int e = centredGroupX (width, badge);
    if (narrow)
    {
        const int rightOf = exportButton.getX() - 8;
        const int span = centreGroupSpan (bpmWidth, toggleWidth, badge);
        e = juce::jmax (headerTextEnd() + 16 + pillWidth, juce::jmin (e, rightOf - span));
    }

    outputModePill.setBounds (e - pillWidth - 8, 15, pillWidth, 18);

    metronomeButton.grouped = soundButton.grouped = playButton.grouped = recordButton.grouped = true;

    soundButton.setBounds (e, rowY, 28, rowHeight);
    playButton.setBounds (e + 28, rowY, 28, rowHeight);
    recordButton.setBounds (e + 56, rowY, recordWidth, rowHeight);
    metronomeButton.setBounds (badge ? e + 112 : e + 84, rowY, 28, rowHeight);

    transportGroupBounds = juce::Rectangle<int> (e, rowY, badge ? 140 : 112, rowHeight).toFloat();

    const int eRight = e - shift;
    bpmDisplay.setBounds (eRight + 146, rowY, bpmWidth, rowHeight);
    followButton.setBounds (bpmDisplay.getRight() + 6, 9, toggleWidth, 30);
    revealButton.setBounds (followButton.getRight(), 9, toggleWidth, 30);
}

void NoctavelleAudioProcessorEditor::layoutContent (int width, int height)
{
    const int top = juce::jmin (height, headerHeight);
    int h = juce::jmax (0, height - top);
    h -= juce::jmin (h, contentMargin);
    const int w = juce::jmax (0, width - 2 * contentMargin);

    int y = top;
    if (updateBanner.isVisible())
    {
        const int bannerHeight = juce::jmin (h, 26);
        updateBanner.setBounds (contentMargin, y, w, bannerHeight);
        const int gap = juce::jmin (h - bannerHeight, 4);
        y += bannerHeight + gap;
        h -= bannerHeight + gap;
    }

    pianoRoll.setBounds (contentMargin, y, w, h);
    // The sound-source view: the mapping strip on top, the page below it.
    const int strip = juce::jmin (h, 40);
    paramMappingStrip.setBounds (contentMargin, y, w, strip);
    synthPanel.setBounds (contentMargin, y + strip, w, h - strip);
    samplerPanel.setBounds (synthPanel.getBounds());
    synthBrowser.setBounds (synthPanel.getBounds());

    statusBar.setBounds (106, y + h - 24, juce::jmin (width - 132, 700), 22);
    statusBar.toFront (false);
}

// Where the header's texts end (logo, version and the widest playback
// status), measured as the paint lays them out: the centre group keeps
// clear of it whatever the status says.
int NoctavelleAudioProcessorEditor::headerTextEnd() const
{
    return headerTextEnd (headerVersionShown);
}

int NoctavelleAudioProcessorEditor::headerTextEnd (bool withVersion) const
{
    const float t = makeBoldFont (22.0f).getStringWidthFloat (logoFirstWord) + 11.0f;
    const auto logo = loadLogoImage();
    const float logoWidth = logo.isValid() ? (float) logo.getWidth() : makeLogoFallbackFont (28.0f).getStringWidthFloat (logoSecondWord);
    const float x1 = t + logoWidth + 12.0f;
    const float x2 = x1 + makeRegularFont (9.0f).getStringWidthFloat ("v") + 2.0f;
    const float x3 = withVersion ? x2 + makeRegularFont (12.0f).withExtraKerningFactor (0.06f).getStringWidthFloat (versionText) + 8.0f
                                 : x1;
    const auto statusFont = makeRegularFont (10.0f);
    float widest = 0.0f;
    for (const auto* status : { "Stopped", "PLAYING", "DAW PLAYING", "NO DEVICE" })
        widest = juce::jmax (widest, statusFont.getStringWidthFloat (status));
    return (int) std::ceil (x3 + 12.0f + widest);
}

//==============================================================================
juce::Colour NoctavelleAudioProcessorEditor::getEditorBackground() const
{
    const auto bg = getThemeManager().getBackgroundColour();
    constexpr float factor = 0.952381f;
    return juce::Colour ((juce::uint8) scaleChannel (bg.getRed(), factor),
                         (juce::uint8) scaleChannel (bg.getGreen(), factor),
                         (juce::uint8) scaleChannel (bg.getBlue(), factor),
                         bg.getAlpha());
}

void NoctavelleAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto background = getEditorBackground();
    g.fillAll (background);
    g.setColour (background);
    g.fillRect (0, 0, getWidth(), juce::jmin (getHeight(), headerHeight));

    paintTransportGroup (g);

    const float x1 = paintLogo (g);
    paintVersionAndStatus (g, x1);
}

void NoctavelleAudioProcessorEditor::paintTransportGroup (juce::Graphics& g) const
{
    const auto& b = transportGroupBounds;
    if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
        return;

    const juce::Rectangle<float> r (b.getX() + 0.5f, b.getY() + 0.5f,
                                    juce::jmax (b.getWidth() - 1.0f, 0.0f), juce::jmax (b.getHeight() - 1.0f, 0.0f));
    const auto header = getHeaderColour();
    g.setColour (header);
    g.fillRoundedRectangle (r, 4.0f);

    const juce::Colour outline (lightenTowardsWhite (header.getRed()), lightenTowardsWhite (header.getGreen()),
                                lightenTowardsWhite (header.getBlue()), header.getAlpha());
    g.setColour (outline);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    const float top = b.getY() + 0.5f + 3.0f;
    const float bottom = b.getY() + 0.5f + (b.getHeight() - 1.0f) - 3.0f;
    if (bottom <= top)
        return;

    g.fillRect ((float) (int) (b.getX() + 0.5f + (float) soundButton.getWidth()), top, 1.0f, bottom - top);
    g.drawVerticalLine (playButton.getRight(), top, bottom);
    g.drawVerticalLine (recordButton.getRight(), top, bottom);
}

// Draws the two-part logo and returns where the version starts.
float NoctavelleAudioProcessorEditor::paintLogo (juce::Graphics& g)
{
    const auto background = getEditorBackground();
    g.setColour (background.getBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white);
    const auto boldFont = makeBoldFont (22.0f);
    g.setFont (boldFont);
    const float w1 = boldFont.getStringWidthFloat (logoFirstWord);
    drawTextLeft (g, logoFirstWord, { 10, 13, (int) (w1 + 2.0f), 22 }, true);
    const float t = w1 + 11.0f;

    const auto accent = getThemeManager().getAccentColour();
    float logoWidth = 0.0f;
    const auto logo = loadLogoImage();

    if (logo.isValid())
    {
        const float y0 = 24.0f - (float) logo.getHeight() * 0.5f;
        if (! tintedLogo.isValid() || tintedLogoColour != accent)
        {
            tintedLogo = juce::Image (juce::Image::ARGB, logo.getWidth(), logo.getHeight(), true);
            for (int y = 0; y < logo.getHeight(); ++y)
                for (int x = 0; x < logo.getWidth(); ++x)
                {
                    const auto a = logo.getPixelAt (x, y).getAlpha();
                    if (a > 0)
                        tintedLogo.setPixelAt (x, y, juce::Colour (accent.getRed(), accent.getGreen(), accent.getBlue(), a));
                }
            tintedLogoColour = accent;
        }
        if (! g.getClipBounds().isEmpty())
            g.drawImageTransformed (tintedLogo, juce::AffineTransform::translation ((float) (int) t, (float) (int) y0));
        logoWidth = (float) logo.getWidth();
    }
    else
    {
        const auto font = makeLogoFallbackFont (28.0f);
        logoWidth = font.getStringWidthFloat (logoSecondWord);
        g.setColour (accent);
        g.setFont (font);
        drawTextLeft (g, logoSecondWord, { (int) t, 10, (int) (logoWidth + 2.0f), 28 });
    }

    return t + logoWidth + 12.0f;
}

// Local playback without a device to play it says what the status line
// says, not PLAYING.
juce::String NoctavelleAudioProcessorEditor::headerStatusText() const
{
    if (playingWithoutDevice)
        return "NO DEVICE";
    if (processor.transport.playing.load())
        return "PLAYING";
    if (processor.transport.hostPlaying.load())
        return "DAW PLAYING";
    return "Stopped";
}

void NoctavelleAudioProcessorEditor::paintVersionAndStatus (juce::Graphics& g, float x1) const
{
    const auto accent = getThemeManager().getAccentColour();

    float x3 = x1;
    if (headerVersionShown)
    {
        const auto vFont = makeRegularFont (9.0f);
        const float vWidth = vFont.getStringWidthFloat ("v");
        g.setColour (accent);
        g.setFont (vFont);
        drawTextLeft (g, "v", { (int) x1, 19, (int) (vWidth + 1.0f), 14 });

        const float x2 = x1 + vWidth + 2.0f;
        const auto versionFont = makeRegularFont (12.0f).withExtraKerningFactor (0.06f);
        const float versionWidth = versionFont.getStringWidthFloat (versionText);
        g.setColour (juce::Colour (0xFFB0B8C4));
        g.setFont (versionFont);
        drawTextLeft (g, versionText, { (int) x2, 19, (int) (versionWidth + 2.0f), 14 });
        x3 = x2 + versionWidth + 2.0f + 6.0f;
    }
    const auto status = headerStatusText();
    juce::Colour colour (getThemeManager().getBackgroundColour().getBrightness() > 0.5f ? 0xFF555555 : 0xFFB0BEC5);
    if (playingWithoutDevice)
        colour = juce::Colour (0xFFF59E0B);
    else if (processor.transport.playing.load())
        colour = juce::Colour (0xFF22C55E);
    else if (processor.transport.hostPlaying.load())
        colour = juce::Colour (0xFFEF4444);

    g.setColour (colour);
    g.fillEllipse (x3, 20.0f, 8.0f, 8.0f);
    const auto statusFont = makeRegularFont (10.0f);
    g.setFont (statusFont);
    drawTextLeft (g, status, { (int) (x3 + 12.0f), 17, (int) (statusFont.getStringWidthFloat (status) + 4.0f), 14 });
}
