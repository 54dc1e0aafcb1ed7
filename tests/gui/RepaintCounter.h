#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// Counts a component's repaint requests as they are made, and gathers the
// area they cover: the framework hands every repaint of a component with a
// cached image to that image first. The component is made visible (hidden
// ones ignore repaints) and paints nothing while it is counted. Declare the
// counter after the component.
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        // The component owns its cached image and deletes it when replaced.
        component.setCachedComponentImage (new CountingImage (component, repaints));
        *repaints = {};
    }

    ~RepaintCounter() { component.setCachedComponentImage (nullptr); }

    int count() const { return repaints->count; }

    // The area asked to be repainted so far, in the component's coordinates.
    const juce::RectangleList<int>& area() const { return repaints->area; }

private:
    struct Requests
    {
        int count = 0;
        juce::RectangleList<int> area;
    };

    struct CountingImage : juce::CachedComponentImage
    {
        CountingImage (juce::Component& c, std::shared_ptr<Requests> r) : owner (c), requests (std::move (r)) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& r) override
        {
            ++requests->count;
            requests->area.add (r);
            return false;
        }
        void releaseResources() override {}
        juce::Component& owner;
        std::shared_ptr<Requests> requests;
    };

    juce::Component& component;
    std::shared_ptr<Requests> repaints = std::make_shared<Requests>();
};
