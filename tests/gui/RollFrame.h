#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One frame of a component as its window would get it: the whole component
// painted into an image of its size.
inline juce::Image frameOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}
