#include "editor/SettingsProblemsCard.h"

#include "editor/ButtonPalette.h"
#include "editor/DismissKeys.h"
#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

namespace
{
constexpr float widestBox = 540.0f;
// Kept free around the box, so that it never touches the window's edges.
constexpr float edge = 16.0f;
constexpr float padding = 28.0f;
constexpr float headingHeight = 60.0f;  // the title and the line under it
constexpr float footerHeight = 68.0f;   // the space above the OK button, the button, the space below
constexpr float paragraphGap = 10.0f;
constexpr float okWidth = 100.0f;
constexpr float okHeight = 30.0f;
// How often an editor on screen looks for writes that failed since.
constexpr int lookAgainMs = 500;

juce::Font textFont() { return makeRegularFont (14.0f); }
} // namespace

struct SettingsProblemsCard::Paragraph
{
    juce::GlyphArrangement glyphs; // its first line's top at 0
    float height = 0.0f;
    juce::Colour colour;
};

// Hears the editor come on screen (shown itself, or a window it lies in
// shown) and follows its size.
struct SettingsProblemsCard::ShownWatch : juce::ComponentMovementWatcher
{
    ShownWatch (SettingsProblemsCard& c) : ComponentMovementWatcher (&c.editor), card (c) {}

    void componentVisibilityChanged() override
    {
        if (card.editor.isShowing())
            card.editorShowing();
    }

    void componentMovedOrResized (bool, bool wasResized) override
    {
        if (wasResized && card.getParentComponent() == &card.editor)
            card.setBounds (card.editor.getLocalBounds());
    }

    // A window may be put on the desktop already visible.
    void componentPeerChanged() override { componentVisibilityChanged(); }

    using ComponentMovementWatcher::componentMovedOrResized;
    using ComponentMovementWatcher::componentVisibilityChanged;

    SettingsProblemsCard& card;
};

SettingsProblemsCard::SettingsProblemsCard (juce::Component& e, std::function<juce::StringArray()> take)
    : editor (e), takeProblems (std::move (take)), watch (std::make_unique<ShownWatch> (*this))
{
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, false);
    // Above the editor's other overlays (the first-start choice of the
    // output mode): what could not be read comes first.
    setAlwaysOnTop (true);
}

SettingsProblemsCard::~SettingsProblemsCard() = default;

void SettingsProblemsCard::editorShowing()
{
    if (askedForProblems)
        return;
    askedForProblems = true;
    // Once the call that showed the editor has returned (a host is still
    // putting its window together), and only if it still shows then.
    juce::MessageManager::callAsync ([safe = SafePointer<SettingsProblemsCard> (this)]
    {
        auto* card = safe.getComponent();
        if (card == nullptr)
            return;
        if (! card->editor.isShowing())
        {
            card->askedForProblems = false;
            return;
        }
        card->take();
        card->startTimer (lookAgainMs);
    });
}

void SettingsProblemsCard::take()
{
    const auto found = takeProblems();
    ++timesTaken;
    if (found.isEmpty())
        return;
    problems.addArray (found);
    if (getParentComponent() == nullptr)
        open();
    else
    {
        layOut();
        repaint();
    }
}

void SettingsProblemsCard::timerCallback()
{
    if (editor.isShowing())
        take();
}

void SettingsProblemsCard::open()
{
    editor.addAndMakeVisible (this);
    setBounds (editor.getLocalBounds());
    toFront (true);
}

void SettingsProblemsCard::close()
{
    problems.clear();
    paragraphs.clear();
    editor.removeChildComponent (this);
    if (editor.isShowing())
        editor.grabKeyboardFocus();
}

void SettingsProblemsCard::resized()
{
    layOut();
}

std::vector<SettingsProblemsCard::Paragraph> SettingsProblemsCard::layOutText (int namedCount, float width) const
{
    std::vector<Paragraph> laid;
    const auto add = [&laid, width] (const juce::String& text, juce::Colour colour)
    {
        Paragraph p;
        const auto font = textFont();
        // Breaks at spaces and, where a word (a long path) is wider than the
        // line, inside the word: nothing runs past the box.
        p.glyphs.addJustifiedText (font, text, 0.0f, font.getAscent(), width, juce::Justification::left);
        p.height = p.glyphs.getBoundingBox (0, -1, true).getBottom();
        p.colour = colour;
        laid.push_back (std::move (p));
    };
    for (int i = 0; i < namedCount; ++i)
        add (problems[i], juce::Colours::white.withAlpha (0.9f));
    if (const int more = problems.size() - namedCount; more > 0)
        add ("...and " + juce::String (more) + " more.", juce::Colours::white.withAlpha (0.6f));
    return laid;
}

void SettingsProblemsCard::layOut()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float boxWidth = juce::jmin (widestBox, w - 2.0f * edge);
    const float textWidth = boxWidth - 2.0f * padding;
    const float roomForText = h - 2.0f * edge - headingHeight - footerHeight;

    const auto heightOf = [] (const std::vector<Paragraph>& laid)
    {
        float sum = 0.0f;
        for (const auto& p : laid)
            sum += p.height;
        return sum + paragraphGap * (float) juce::jmax (0, (int) laid.size() - 1);
    };
    // As many named as fit, at least one; the one left is cut at the box's
    // end should even it not fit.
    int count = juce::jmin (mostNamed, problems.size());
    paragraphs = layOutText (count, textWidth);
    while (count > 1 && heightOf (paragraphs) > roomForText)
        paragraphs = layOutText (--count, textWidth);

    named.clear();
    for (int i = 0; i < count; ++i)
        named.add (problems[i]);
    moreText = problems.size() > count ? "...and " + juce::String (problems.size() - count) + " more." : juce::String();

    const float textHeight = juce::jmin (heightOf (paragraphs), juce::jmax (0.0f, roomForText));
    const float boxHeight = headingHeight + textHeight + footerHeight;
    boxBounds = { (w - boxWidth) * 0.5f, (h - boxHeight) * 0.5f, boxWidth, boxHeight };
    textArea = { boxBounds.getX() + padding, boxBounds.getY() + headingHeight, textWidth, textHeight };
    okBounds = { boxBounds.getCentreX() - okWidth * 0.5f, boxBounds.getBottom() - 20.0f - okHeight, okWidth, okHeight };

    textBounds = {};
    float y = textArea.getY();
    for (const auto& p : paragraphs)
    {
        const auto laid = p.glyphs.getBoundingBox (0, -1, false).translated (textArea.getX(), y);
        textBounds = textBounds.isEmpty() ? laid : textBounds.getUnion (laid);
        y += p.height + paragraphGap;
    }
}

void SettingsProblemsCard::paint (juce::Graphics& g)
{
    const auto& theme = getThemeManager().getCurrentTheme();
    const juce::Colour accent (theme.accent), header (theme.header);

    g.fillAll (juce::Colour (0xcc000000));
    g.setColour (header.brighter (0.06f));
    g.fillRoundedRectangle (boxBounds, 10.0f);
    g.setColour (accent.withAlpha (0.3f));
    g.drawRoundedRectangle (boxBounds, 10.0f, 1.5f);

    const float x = boxBounds.getX() + padding;
    g.setColour (juce::Colour (0xFFFBBF24));
    g.setFont (makeBoldFont (11.0f));
    g.drawText ("SETTINGS NOT USED OR NOT SAVED", juce::Rectangle<float> (x, boxBounds.getY() + 18.0f, textArea.getWidth(), 16.0f),
                juce::Justification::centredLeft, true);
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (18.0f));
    g.drawText ("Settings", juce::Rectangle<float> (x, boxBounds.getY() + 34.0f, textArea.getWidth(), 22.0f),
                juce::Justification::centredLeft, true);

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (textArea.getSmallestIntegerContainer());
        float y = textArea.getY();
        for (const auto& p : paragraphs)
        {
            g.setColour (p.colour);
            p.glyphs.draw (g, juce::AffineTransform::translation (x, y));
            y += p.height + paragraphGap;
        }
    }
    paintGreenOkButton (g, okBounds);
}

void SettingsProblemsCard::mouseDown (const juce::MouseEvent& e)
{
    // Clicks elsewhere land on the veil and do nothing: the card is read
    // before the window is used.
    if (okBounds.contains (e.position))
        close();
}

void SettingsProblemsCard::focusLost (FocusChangeType)
{
    // While the card is up the window's keys are its own: the window
    // regaining the focus hands it to the roll behind the card. The focus
    // is taken back only from within the editor, never from another window.
    juce::MessageManager::callAsync ([safe = SafePointer<SettingsProblemsCard> (this)]
    {
        auto* card = safe.getComponent();
        if (card == nullptr || ! card->isShowing())
            return;
        auto* focused = getCurrentlyFocusedComponent();
        if (focused != nullptr && focused != card && (focused == &card->editor || card->editor.isParentOf (focused)))
            card->grabKeyboardFocus();
    });
}

bool SettingsProblemsCard::keyPressed (const juce::KeyPress& key)
{
    if (isPlainDismissKey (key))
    {
        close();
        return true;
    }
    // The window's other keys wait until the card is put away.
    return true;
}
