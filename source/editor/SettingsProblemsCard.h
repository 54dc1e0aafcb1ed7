#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// Says, once, what the settings read at the start could not use (a damaged
// settings.json, a folder whose name is not text) and which of the files
// kept for the person could not be written, so that nothing is reset, passed
// over or lost unseen: a card laid over the whole editor, inside its own
// window, whose OK (or Return, or Escape) puts it away. While the editor
// shows, what comes up later is said as it comes.
//
// The problems are taken only once the editor shows on screen, on the
// desktop itself or inside a host's window. A host makes and deletes editors
// it never shows (to learn whether there is one), with or without a display:
// such an editor needs none, posts nothing, and leaves the problems for the
// next editor that shows.
class SettingsProblemsCard : public juce::Component, private juce::Timer
{
public:
    // `takeProblems` hands over what is to be said and forgets it.
    SettingsProblemsCard (juce::Component& editor, std::function<juce::StringArray()> takeProblems);
    ~SettingsProblemsCard() override;

    // At most this many problems are named, fewer where the window is too
    // small for them; the rest are counted.
    static constexpr int mostNamed = 3;

    // What the card says, as last laid out: the problems it names, each as
    // it came, and the line counting the others (empty when there are none).
    juce::StringArray named;
    juce::String moreText;
    // How often the problems were taken from an editor on screen: once this
    // is above 0, whatever was there to say has been said.
    int timesTaken = 0;
    // Where the last layout put the box, the OK button and the text's
    // glyphs, in the card's (the editor's) coordinates.
    juce::Rectangle<float> boxBounds, okBounds, textBounds;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusLost (FocusChangeType) override;

private:
    struct ShownWatch;
    struct Paragraph;

    void editorShowing();
    void take();
    void timerCallback() override;
    void open();
    void close();
    void layOut();
    std::vector<Paragraph> layOutText (int namedCount, float width) const;

    juce::Component& editor;
    std::function<juce::StringArray()> takeProblems;
    std::unique_ptr<ShownWatch> watch;
    juce::StringArray problems;
    std::vector<Paragraph> paragraphs;
    // The room the text is drawn in; a text taller than the window allows
    // is cut at its end.
    juce::Rectangle<float> textArea;
    bool askedForProblems = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsProblemsCard)
};
