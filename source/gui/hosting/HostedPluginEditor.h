#pragma once

#include <array>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/hosting/BevelLF.h"
#include "gui/hosting/MpeGuideDialog.h"
#include "gui/hosting/TierPanel.h"

class PluginScanner;

// The sound-source page for hosted synths. While nothing is hosted it is a
// browser: scan, help, browse and scan-path buttons over four tier panels of
// scanned synths; a row click loads that synth, a row's "?" opens its guide.
// While a plug-in loads it paints a loading card that offers Cancel and the
// "Browse..." button (the synth menu), so a load held by a silent share is
// never a dead end; once one is hosted it
// carries the plug-in's own editor, centred at its top, inside a frame with
// a "Reset Size" button.
//
// The page owns no plug-in and no scan data. Scans run on worker threads
// that see the scanner and a weak reference to the page, so a page closed
// meanwhile is simply not told.
class HostedPluginEditor : public juce::Component
{
public:
    using BevelLF = BrowserBevelLF;
    using GearBtnLF = BrowserGearLF;

    HostedPluginEditor();
    ~HostedPluginEditor() override;

    std::function<void()> onBrowse;
    std::function<void()> onCancelLoad;
    std::function<void (const juce::File&)> onLoadPlugin;
    std::function<void()> onOpenScanPaths;
    std::function<void()> onBuiltInSynth;
    std::function<void()> onBuiltInSampler;
    std::function<void()> onHelp;
    std::function<void()> onResetSize;

    // The editor sets it right after construction; null means no scans.
    void setScanner (PluginScanner* newScanner);
    PluginScanner* getScanner() const noexcept { return scanner; }

    void showLoading (bool isLoading, const juce::String& pluginName);
    void setBrowserVisible (bool shouldShow);
    void rebuildSynthLists();
    void startQuickScan();
    void confirmDeepScan();

    // Takes ownership of the hosted plug-in's editor and shows it in place of
    // the browser; closePluginWindow deletes it and brings the browser back.
    void installPluginWindow (std::unique_ptr<juce::Component> window);
    void closePluginWindow();
    void attachPluginWindow();
    void repositionPluginWindow();
    void syncPluginWindowVisibility();
    juce::Component* getPluginWindow() const noexcept { return pluginWindow.get(); }
    // The plug-in's editor is a native window over everything the editor
    // paints: it shows only while the page is visible and the editor has not
    // said that one of its overlays covers the page. The flag holds for a
    // window installed while it is set.
    void setHiddenByOverlay (bool hidden);
    bool isPluginViewShown() const noexcept;
    // Scales the plug-in's view down to the page when it is larger.
    void fitPluginWindow();
    float getPluginScale() const noexcept { return pluginScale; }

    bool isLoading() const noexcept { return loading; }
    bool isQuickScanRunning() const noexcept { return quickScanRunning; }
    bool isDeepScanRunning() const noexcept { return deepScanRunning; }
    juce::TextButton& getBrowseButton() noexcept { return browseButton; }
    juce::TextButton& getCancelLoadButton() noexcept { return cancelLoadButton; }
    juce::TextButton& getGearButton() noexcept { return gearButton; }
    juce::TextButton& getQuickScanButton() noexcept { return quickScanButton; }
    juce::TextButton& getDeepScanButton() noexcept { return deepScanButton; }
    TierPanel& getPanel (int index) noexcept { return panels[(size_t) index]; }
    MpeGuideDialog* getGuideDialog() const noexcept { return guideDialog.get(); }

    // The row handler and the guide handler of every panel's list.
    void selectRow (const juce::File& path);
    void openGuide (const juce::String& name, const juce::String& guide);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;

    bool pluginWindowHiddenByOverlay = false;

private:
    void buildButtons();
    void buildPanels();
    void layoutBrowser();
    void layoutLoadingCard();
    void paintBackdrop (juce::Graphics&) const;
    void paintPluginFrame (juce::Graphics&) const;
    // The "Reset Size" button, in the page's lower right corner; follows the
    // page's size, so a click right after a resize finds it before a paint.
    juce::Rectangle<float> resetSizeBounds() const noexcept;
    void paintLoadingCard (juce::Graphics&) const;
    void paintHeader (juce::Graphics&) const;
    void fillListsOnFirstShowing();
    // Whether the view, showing the scale `shown` of its natural size, is
    // asked for `fit`.
    bool isWorthAsking (float fit, float shown, bool overhangs) const noexcept;
    void finishQuickScan();
    void finishDeepScan();
    void startDeepScan();

    std::unique_ptr<juce::Component> pluginWindow;
    bool pluginWindowAttached = false;
    float pluginScale = 1.0f;
    // The plug-in view's size at scale 1 (width, height).
    juce::Point<int> naturalPluginSize;
    bool resetSizeHovered = false;
    bool quickScanRunning = false;
    bool deepScanRunning = false;

    juce::TextButton gearButton;
    juce::TextButton quickScanButton { "Quick Scan" };
    juce::TextButton deepScanButton { "Deep Scan" };
    juce::TextButton helpButton { "?" };
    juce::TextButton browseButton { "Browse..." };
    juce::TextButton cancelLoadButton { "Cancel" };

    bool loading = false;
    juce::String loadingPluginName;
    PluginScanner* scanner = nullptr;

    std::array<TierPanel, 4> panels;
    std::unique_ptr<MpeGuideDialog> guideDialog;

    BevelLF accentLook { BevelLF::accentPalette() };
    BevelLF neutralLook { BevelLF::neutralPalette() };
    BevelLF deepScanLook { BevelLF::neutralPalette() };
    GearBtnLF gearLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostedPluginEditor)
};
