#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// Counts a component's repaint requests as they are made: the framework hands
// every repaint of a component with a cached image to that image first. The
// component is made visible (hidden ones ignore repaints) and paints nothing
// while it is counted. Declare the counter after the component.
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        // The component owns its cached image and deletes it when replaced.
        component.setCachedComponentImage (new CountingImage (repaints));
        *repaints = 0;
    }

    ~RepaintCounter() { component.setCachedComponentImage (nullptr); }

    int count() const { return *repaints; }

private:
    struct CountingImage : juce::CachedComponentImage
    {
        explicit CountingImage (std::shared_ptr<int> counter) : count (std::move (counter)) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++*count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++*count; return false; }
        void releaseResources() override {}
        std::shared_ptr<int> count;
    };

    juce::Component& component;
    std::shared_ptr<int> repaints = std::make_shared<int> (0);
};
