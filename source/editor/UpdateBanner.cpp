/*
 * Draws the update notice: a dark strip with an accent bar, the latest version from the update
 * status, and a "Download" pill at the right. A press anywhere asks openPage to show the product
 * page built from the service's base URL. Static helpers give the banner text and the status-line
 * text used when no browser opens.
 */
#include "editor/UpdateBanner.h"

#include "platform/ServiceEndpoint.h"
#include "platform/UpdateCheck.h"

namespace
{
const juce::Colour background (0xff0f172a);
const juce::Colour accent (0xff22c55e);
} // namespace

UpdateBanner::UpdateBanner()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

juce::String UpdateBanner::textFor (const juce::String& version)
{
    return "Update Available: v" + version + " is out now.";
}

juce::String UpdateBanner::noBrowserText (const juce::URL& page)
{
    return "No web browser could be opened: visit " + page.toString (false);
}

juce::URL UpdateBanner::productPage()
{
    const auto base = ServiceEndpoint::getBaseUrl();
    // An empty base URL gives an empty URL, which mouseDown treats as nothing to open.
    return base.isEmpty() ? juce::URL() : ServiceEndpoint::makeUrl (base, "/plugins/noctavelle");
}

void UpdateBanner::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll (background);
    g.setColour (accent);
    g.fillRect (0, 0, 3, h);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (11.0f));
    // The text starts at 10 px to clear the 3-px bar and leaves 100 px at the right for the
    // button.
    g.drawText (textFor (getUpdateStatus().getLatestVersion()), juce::Rectangle<int> (10, 0, w - 100, h),
                juce::Justification::centredLeft, true);

    // The button is 80 px wide and ends 8 px from the right edge (w - 88), inset 4 px top and
    // bottom.
    const juce::Rectangle<float> button ((float) (w - 88), 4.0f, 80.0f, (float) (h - 8));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x26));
    g.fillRoundedRectangle (button, 3.0f);
    g.setColour (accent);
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText ("Download", button, juce::Justification::centred, true);
}

void UpdateBanner::mouseDown (const juce::MouseEvent&)
{
    const auto page = productPage();
    // Nothing happens while there is no page or no opener has been set.
    if (! page.isEmpty() && openPage)
        openPage (page);
}
