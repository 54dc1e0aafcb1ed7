/*
 * Shows a delayed "Reading ..." notice with a Cancel button over the owner component for reads
 * handed to OutsideReads. read calls begin, which sets the text and starts a timer unless the
 * notice is already up. timerCallback attaches the notice only if a read is still running. end
 * hides and detaches it when a result arrives or cancel drops the read. The notice is owned here
 * and is only lent to the owner as a child while shown.
 */
#include "gui/files/PickedFileReader.h"

#include "editor/Fonts.h"
#include "engine/OutsideText.h"

class PickedFileReader::Notice : public juce::Component
{
public:
    explicit Notice (std::function<void()> onCancel)
    {
        setName (noticeName);
        text.setFont (makeRegularFont (13.0f));
        text.setColour (juce::Label::textColourId, juce::Colours::white);
        text.setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (text);
        cancel.setButtonText (cancelText);
        cancel.onClick = std::move (onCancel);
        addAndMakeVisible (cancel);
    }

    void say (const juce::String& message) { text.setText (message, juce::dontSendNotification); }
    juce::String said() const { return text.getText(); }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xee0a1520));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    }

    void resized() override
    {
        auto area = getLocalBounds().reduced (8, 4);
        // Cancel takes a 72-pixel strip at the right, then an 8-pixel gap; the label gets the rest
        // of the 8-by-4 inset area.
        cancel.setBounds (area.removeFromRight (72));
        area.removeFromRight (8);
        text.setBounds (area);
    }

private:
    juce::Label text;
    juce::TextButton cancel;
};

PickedFileReader::PickedFileReader (juce::Component& shownOver, const char* threadName)
    : owner (shownOver), notice (std::make_unique<Notice> ([this] { cancel(); })), reads (threadName)
{
}

PickedFileReader::~PickedFileReader()
{
    stopTimer();
}

void PickedFileReader::begin (const juce::File& file)
{
    notice->say ("Reading " + shownFileName (file) + "...");
    // A read that answers within the moment never shows the notice; one
    // replaced by a newer pick keeps it shown.
    if (! notice->isVisible())
        startTimer (noticeAfterMs);
}

void PickedFileReader::end()
{
    stopTimer();
    notice->setVisible (false);
    // Detached so the owner never keeps as a child the notice that this reader's unique_ptr
    // deletes.
    if (auto* parent = notice->getParentComponent())
        parent->removeChildComponent (notice.get());
}

void PickedFileReader::cancel()
{
    reads.cancel();
    end();
}

void PickedFileReader::timerCallback()
{
    stopTimer();
    // A read that ended or was cancelled before the delay leaves the notice unshown.
    if (! reads.isReading())
        return;
    // Width is the owner's width less 16, clamped to 0..420: a 300-wide owner gives 284, a
    // 1000-wide one gives 420. The strip is centred horizontally, 36 high and 48 pixels up from
    // the bottom.
    const int width = juce::jlimit (0, 420, owner.getWidth() - 16);
    notice->setBounds ((owner.getWidth() - width) / 2, owner.getHeight() - 48, width, 36);
    owner.addAndMakeVisible (*notice);
    notice->toFront (false);
}

juce::String shownFileName (const juce::File& file)
{
    const auto name = file.getFileName();
    // Converted from the name's raw UTF-8 bytes and their byte count, so textFromOutside sees the
    // bytes and not an already converted string.
    return textFromOutside (name.toRawUTF8(), name.getNumBytesAsUTF8());
}
