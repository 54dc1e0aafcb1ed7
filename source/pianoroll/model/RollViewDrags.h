#pragma once

#include <juce_graphics/juce_graphics.h>

// Drags that change only the view or the camera path, never the notes: the
// view pan and zoom a middle press on empty space starts, and a camera path
// handle pulled out of its point. Both are idle between gestures.
struct RollViewDrags
{
    struct ViewDrag
    {
        bool active = false;
        juce::Point<float> pressPos;
        float lastY = 0.0f;                   // the press y until a zoom step moves it
        float scrollXAtPress = 0.0f, scrollYAtPress = 0.0f;
    } view;

    struct CameraHandleDrag
    {
        bool active = false;
        int pointIndex = -1;
        bool outHandle = false;               // false: the in-handle
        juce::Point<float> pressPos;
        // A press on a bare point pulls handles only once the pointer has
        // moved 8 px, so a click leaves the point as it was.
        bool pending = false;
    } cameraHandle;
};
