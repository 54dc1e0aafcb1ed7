#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ThemeManager.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/view/RollImages.h"
#include "pianoroll/view/RulerLayer.h"
#include "support/StoreEdit.h"

namespace
{
constexpr int rollWidth = 1200;
constexpr int rollHeight = 750;

// A real roll on a processor's store, at a fixed size, that paints into an
// image the way the window would.
struct PaintedRoll
{
    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };

    PaintedRoll()
    {
        roll.setSize (rollWidth, rollHeight);
        // A fixed end, so that adding notes does not move the dimmed tail.
        roll.model.playback.loopEndManual = true;
        roll.model.playback.loopEndBeat = 32.0;
    }

    int add (int noteNumber, double start, double length, std::function<void (NoteData&)> shape = {})
    {
        NoteData n;
        n.noteNumber = noteNumber;
        n.startBeat = start;
        n.lengthBeats = length;
        if (shape)
            shape (n);
        return storeEdit (processor.noteStore).addNote (n);
    }

    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, rollWidth, rollHeight, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        roll.paintEntireComponent (g, false);
        return image;
    }

    juce::Rectangle<float> noteRect (int noteNumber, double start, double length) const
    {
        const auto geometry = roll.getGeometry();
        const auto x0 = geometry.beatToX (start);
        return { x0, geometry.pitchToY (noteNumber), (float) (length * geometry.getPixelsPerBeat()), geometry.getRowHeight() };
    }
};

int difference (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// The pixels where two frames differ, as their bounding box.
juce::Rectangle<int> changedArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (difference (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 6)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

juce::Colour at (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) p.x, (int) p.y);
}

void curve (NoteData& n)
{
    n.pitchPoints = { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } };
    n.pitchPoints[1].hox = 0.1;
    n.pitchPoints[1].hoy = 0.5;
}
} // namespace

TEST (RollPainting, ANoteBodyIsDrawnAtItsRectangleAndNowhereElse)
{
    PaintedRoll r;
    const auto empty = r.paint();
    r.add (60, 4.0, 2.0);
    const auto withNote = r.paint();

    const auto rect = r.noteRect (60, 4.0, 2.0);
    EXPECT_GT (difference (at (empty, rect.getCentre()), at (withNote, rect.getCentre())), 60);

    // The body, its label and its drop shadow (a few pixels right and down).
    const auto changed = changedArea (empty, withNote).toFloat();
    EXPECT_TRUE (rect.expanded (1.0f).withTrimmedRight (-6.0f).withTrimmedBottom (-6.0f).contains (changed))
        << changed.toString() << " outside " << rect.toString();
}

TEST (RollPainting, SelectedNotesLieOnTopOfLaterNotes)
{
    PaintedRoll r;
    r.roll.model.design.cleanUi = true; // names aside: only the bodies meet there
    const auto first = r.add (60, 4.0, 2.0);
    const auto second = r.add (60, 5.0, 2.0);
    const auto overlap = r.noteRect (60, 5.0, 1.0).getCentre();

    r.roll.model.selection.selectedNotes = { first };
    const auto firstSelected = at (r.paint(), overlap);
    r.roll.model.selection.selectedNotes = { second };
    const auto secondSelected = at (r.paint(), overlap);
    r.roll.model.selection.selectedNotes.clear();
    const auto none = at (r.paint(), overlap);

    // The selected note's glow shows at the overlap whichever is later.
    EXPECT_GT (difference (firstSelected, none), 30);
    EXPECT_LT (difference (firstSelected, secondSelected), 12);
}

TEST (RollPainting, AGhostedNoteIsFainter)
{
    PaintedRoll r;
    const auto empty = r.paint();
    const auto id = r.add (60, 4.0, 2.0);
    const auto centre = r.noteRect (60, 4.0, 2.0).getCentre();
    const auto solid = difference (at (empty, centre), at (r.paint(), centre));
    storeEdit (r.processor.noteStore).setGhosted (id, true);
    const auto ghost = difference (at (empty, centre), at (r.paint(), centre));

    EXPECT_GT (ghost, 0);
    EXPECT_LT (ghost, solid / 2);
}

TEST (RollPainting, NamesAppearOnlyOnNotesWideEnoughForThem)
{
    const auto labelChanges = [] (double length)
    {
        PaintedRoll r;
        r.add (60, 4.0, length);
        const auto labelled = r.paint();
        r.roll.model.design.cleanUi = true;
        return ! changedArea (labelled, r.paint()).isEmpty();
    };
    EXPECT_TRUE (labelChanges (2.0));   // 72 px
    EXPECT_FALSE (labelChanges (0.5));  // 18 px: no room
}

TEST (RollPainting, HandlesShowOnlyWithPencilAndPoint)
{
    PaintedRoll r;
    const auto id = r.add (60, 4.0, 4.0, curve);
    r.roll.model.selection.selectedNotes = { id };
    r.roll.model.selection.focusNoteId = id;

    const auto paintWith = [&] (int tool)
    {
        r.roll.model.tools.currentTool = tool;
        return r.paint();
    };
    const auto rect = r.noteRect (60, 4.0, 4.0);
    // The out-handle's end of the middle point.
    const juce::Point<float> handleEnd (rect.getX() + rect.getWidth() * 0.6f,
                                        rect.getCentreY() - 1.0f * rect.getHeight() - 0.5f * rect.getHeight());
    const auto select = paintWith (selectTool);
    const auto cut = paintWith (cutTool);
    EXPECT_LT (difference (at (select, handleEnd), at (cut, handleEnd)), 6);
    for (const auto tool : { pencilTool, pointTool })
        EXPECT_GT (difference (at (paintWith (tool), handleEnd), at (select, handleEnd)), 60) << tool;
}

TEST (RollPainting, HiddenPanelsLeaveTheirRectanglesEmpty)
{
    PaintedRoll r;
    r.paint();
    const auto& controls = r.roll.paintedControls;
    EXPECT_TRUE (controls.imagePanelBounds.isEmpty());
    EXPECT_TRUE (controls.scanPanelBounds.isEmpty());
    EXPECT_TRUE (controls.keyboardBannerBounds.isEmpty());
    EXPECT_FALSE (controls.startBarPlusBounds.isEmpty());
    EXPECT_FALSE (controls.spaceSwitchBounds.isEmpty());
    EXPECT_FALSE (controls.helpButtonBounds.isEmpty());

    r.roll.model.imageOverlay.image = juce::Image (juce::Image::ARGB, 40, 30, true);
    r.roll.model.imageOverlay.visible = true;
    r.paint();
    EXPECT_EQ (controls.imagePanelBounds, juce::Rectangle<float> (rollWidth - 158.0f, (750.0f - 34.0f - 70.0f) * 0.5f + 70.0f - 105.0f, 150.0f, 210.0f));
    r.roll.model.imageOverlay.visible = false;
    r.paint();
    EXPECT_TRUE (controls.imagePanelBounds.isEmpty());
}

TEST (RollPainting, SubBeatLinesFadeInWithTheZoom)
{
    // The quarter line inside beat 8 against the row's plain shade, at a
    // zoom of the given pixels per beat.
    const auto quarterLine = [] (float pixelsPerBeat, double fraction)
    {
        PaintedRoll r;
        auto& view = r.roll.model.view;
        view.scrollX = 0.0f;
        // The timeline's length follows the zoom (a wide view ends later), and
        // the zoom that gives these pixels follows the length: settle both.
        for (int settle = 0; settle < 4; ++settle)
        {
            view.zoomX = pixelsPerBeat * (float) view.contentBeats / (rollWidth - 40.0f);
            r.roll.updateContentBeats();
        }
        view.zoomX = pixelsPerBeat * (float) view.contentBeats / (rollWidth - 40.0f);
        r.roll.model.design.gridOpacity = 1.0f;
        const auto image = r.paint();
        const auto geometry = r.roll.getGeometry();
        const auto y = (int) (geometry.pitchToY (64) + geometry.getRowHeight() * 0.5f);
        const auto x = (int) geometry.beatToX (8.0 + fraction);
        return difference (image.getPixelAt (x, y), image.getPixelAt (x - 2, y));
    };
    EXPECT_EQ (quarterLine (13.0f, 0.25), 0);
    const auto faint = quarterLine (20.0f, 0.25);
    const auto strong = quarterLine (70.0f, 0.25);
    EXPECT_GT (faint, 0);
    EXPECT_GT (strong, faint);
    // Eighths only above 25 pixels per beat.
    EXPECT_EQ (quarterLine (24.0f, 0.125), 0);
    EXPECT_GT (quarterLine (60.0f, 0.125), 0);
}

// The background is left out under the row shading; every pixel of the
// frame must still be painted, at any scroll and zoom, or the window would
// show what the last frame left there.
TEST (RollPainting, EveryPixelIsPaintedAtAnyScrollAndZoom)
{
    struct Case { float zoomX, zoomY, scrollX, scrollY; };
    for (const auto& c : { Case { 2.0f, 5.3f, 0.0f, 40.0f }, Case { 2.7f, 4.1f, 3.37f, 51.61f },
                           Case { 0.5f, 2.0f, 0.0f, 0.0f }, Case { 9.0f, 11.0f, 40.2f, 117.8f } })
    {
        PaintedRoll r;
        auto& view = r.roll.model.view;
        view.zoomX = c.zoomX;
        view.zoomY = c.zoomY;
        view.scrollX = c.scrollX;
        view.scrollY = c.scrollY;
        juce::Image image (juce::Image::ARGB, rollWidth, rollHeight, false, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour (0xffff00ffu));
        {
            juce::Graphics g (image);
            r.roll.paintEntireComponent (g, false);
        }
        int stale = 0;
        for (int y = 0; y < rollHeight; ++y)
            for (int x = 0; x < rollWidth; ++x)
                stale += image.getPixelAt (x, y) == juce::Colour (0xffff00ffu) ? 1 : 0;
        EXPECT_EQ (stale, 0) << "zoom " << c.zoomX << " x " << c.zoomY << ", scroll " << c.scrollX << ", " << c.scrollY;
    }
}

TEST (RollPainting, BarLabelsCountFromTheStartBar)
{
    struct Case { int beat; double startBar; const char* label; };
    for (const auto& c : { Case { 0, 1.0, "1" }, Case { 4, 1.0, "2" }, Case { 0, 3.0, "3" }, Case { 0, 1.25, "1.2" },
                           Case { 0, 2.5, "2.3" }, Case { 4, 2.5, "3.3" } })
        EXPECT_EQ (barLabel (c.beat, c.startBar), juce::String (c.label)) << c.beat << " at " << c.startBar;
}

TEST (RollImages, EveryPictureDecodesAtItsSizeAndCursorsPointWithTheirTips)
{
    const auto& images = PaintedRoll().roll.images;
    for (int j = 0; j < RollImages::numToolButtons; ++j)
    {
        EXPECT_EQ (images.toolActive[(size_t) j].getBounds(), juce::Rectangle<int> (35, 32)) << j;
        EXPECT_EQ (images.toolIdle[(size_t) j].getBounds(), juce::Rectangle<int> (35, 34)) << j;
    }
    EXPECT_EQ (images.pointDot.getBounds(), juce::Rectangle<int> (32, 32));
    EXPECT_EQ (images.selectedPointDot.getBounds(), juce::Rectangle<int> (32, 32));
    EXPECT_EQ (images.loopFlag.getBounds(), juce::Rectangle<int> (16, 13));
    EXPECT_EQ (images.chevron.getBounds(), juce::Rectangle<int> (32, 32));
    EXPECT_EQ (images.stampOutline.getBounds(), juce::Rectangle<int> (49, 55));
    EXPECT_EQ (images.camera.getBounds(), juce::Rectangle<int> (32, 32));
    for (const auto* big : { &images.dashedCircle, &images.brushFilled, &images.brushNib, &images.knife })
        EXPECT_EQ (big->getBounds(), juce::Rectangle<int> (64, 64));

    struct Header { const char* name; int w, h; };
    for (const auto& h : { Header { "DAWGREEN_png", 48, 25 }, Header { "PLUGINGREEN_png", 48, 25 }, Header { "OFF_png", 47, 27 },
                           Header { "ONGREEN_png", 48, 25 }, Header { "MINUSGREEN_png", 27, 22 }, Header { "PLUSGREEN_png", 27, 22 },
                           Header { "MINUSGREY_png", 26, 25 }, Header { "PLUSGREY_png", 26, 25 } })
        EXPECT_EQ (getHeaderImage (h.name).getBounds(), juce::Rectangle<int> (h.w, h.h)) << h.name;

    // The hotspot of each cursor lies on its drawn tip: the 24-px picture is
    // opaque there (or within a pixel).
    struct Cursor { const char* data; int size; int x, y; };
    using namespace BinaryData;
    for (const auto& c : { Cursor { cursor_pencil_png, cursor_pencil_pngSize, 3, 3 }, Cursor { cursor_point_png, cursor_point_pngSize, 4, 4 },
                           Cursor { cursor_select_png, cursor_select_pngSize, 3, 0 }, Cursor { cursor_cut_png, cursor_cut_pngSize, 2, 4 },
                           Cursor { cursor_crossout_png, cursor_crossout_pngSize, 9, 2 }, Cursor { cursor_hand_png, cursor_hand_pngSize, 9, 2 },
                           Cursor { cursor_brush_png, cursor_brush_pngSize, 10, 8 }, Cursor { cursor_resize_png, cursor_resize_pngSize, 12, 12 },
                           Cursor { cursor_list_png, cursor_list_pngSize, 3, 0 } })
    {
        const auto picture = loadEmbeddedImage (c.data, c.size);
        ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (64, 64));
        const auto small = picture.rescaled (24, 24, juce::Graphics::highResamplingQuality);
        int opaque = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                opaque = std::max (opaque, (int) small.getPixelAt (juce::jlimit (0, 23, c.x + dx), juce::jlimit (0, 23, c.y + dy)).getAlpha());
        EXPECT_GT (opaque, 100) << c.x << ", " << c.y;
    }
}

// A snapshot of a sketch, saved as PNG the way a report would carry it: the
// file must read back as the very picture painted, and that picture must
// show every note where it lies, the ghosted one fainter.
TEST (RollPainting, SavesASnapshotOfASmallSketch)
{
    PaintedRoll r;
    const auto empty = r.paint();
    r.add (60, 0.0, 4.0);
    const auto curved = r.add (64, 4.0, 4.0, curve);
    r.add (67, 8.0, 2.0, [] (NoteData& n) { n.ghosted = true; });
    r.add (55, 2.0, 6.0, [] (NoteData& n) { n.pitchPoints = { { 0.2, 0.0 }, { 0.6, -2.0 }, { 1.0, -1.0 } }; });
    r.roll.model.selection.selectedNotes = { curved };
    r.roll.model.selection.focusNoteId = curved;
    r.roll.model.selection.selectedPoints = { { curved, 1 } };
    r.roll.model.tools.currentTool = selectTool;
    const auto painted = r.paint();

    const juce::TemporaryFile file (".png");
    {
        juce::FileOutputStream out (file.getFile());
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (painted, out));
    }
    const auto snapshot = juce::ImageFileFormat::loadFrom (file.getFile());
    ASSERT_EQ (snapshot.getBounds(), painted.getBounds());
    EXPECT_TRUE (changedArea (painted, snapshot).isEmpty());

    // Each note in its row at a beat before any bend moves it off the row.
    const auto shown = [&] (int pitch, double beat)
    {
        const auto p = r.noteRect (pitch, beat, 0.0).getCentre();
        return difference (at (empty, p), at (snapshot, p));
    };
    EXPECT_GT (shown (60, 0.3), 30);
    EXPECT_GT (shown (64, 4.3), 30);
    EXPECT_GT (shown (55, 3.0), 30);
    EXPECT_GT (shown (67, 9.0), 0);
    EXPECT_LT (shown (67, 9.0), shown (60, 0.3) / 2);
}

// The notes are painted into a picture kept between frames; what a note left
// there must be gone once it moves away.
TEST (RollPainting, AMovedCurveLeavesNothingBehind)
{
    PaintedRoll r;
    const auto empty = r.paint();
    const auto id = r.add (64, 4.0, 4.0, curve);
    const auto before = r.paint();
    storeEdit (r.processor.noteStore).moveNote (id, 52, 20.0);
    const auto after = r.paint();

    const auto oldPlace = r.noteRect (64, 4.0, 4.0);
    const juce::Point<float> curveStart (oldPlace.getX() + 4.0f, oldPlace.getCentreY());
    ASSERT_GT (difference (at (empty, curveStart), at (before, curveStart)), 60);
    const auto changed = changedArea (empty, after).toFloat();
    const auto newPlace = r.noteRect (52, 20.0, 4.0).expanded (12.0f, 40.0f).withTrimmedRight (-28.0f);
    EXPECT_TRUE (newPlace.contains (changed)) << changed.toString() << " outside " << newPlace.toString();
}

// On a display that doubles every pixel the notes are drawn at the doubled
// places, as sharp as the rest of the roll.
TEST (RollPainting, NotesFollowTheDisplayScale)
{
    PaintedRoll r;
    r.roll.model.design.cleanUi = true;
    r.add (60, 4.0, 2.0);
    const auto rect = r.noteRect (60, 4.0, 2.0);

    const auto paintDoubled = [&r]
    {
        juce::Image image (juce::Image::ARGB, rollWidth * 2, rollHeight * 2, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        r.roll.paintEntireComponent (g, false);
        return image;
    };
    const auto doubled = paintDoubled();
    const auto single = r.paint();

    const auto centre = rect.getCentre();
    EXPECT_LT (difference (at (doubled, centre * 2.0f), at (single, centre)), 12);
    // Just inside the body's left edge, and just outside it (left of its
    // shadow), in doubled pixels.
    const auto inside = juce::Point<float> (rect.getX() + 3.0f, centre.y) * 2.0f + juce::Point<float> (1.0f, 0.0f);
    const auto outside = juce::Point<float> (rect.getX() - 1.0f, centre.y) * 2.0f;
    EXPECT_GT (difference (at (doubled, inside), at (doubled, outside)), 60);
}
