/*
 * Works out where the reference image lies on the roll, then draws it at its own opacity, clipped
 * to the note area.
 */
#include "pianoroll/view/ReferenceImageLayer.h"

juce::Rectangle<int> referenceImageArea (const ImageOverlay& overlay, const RollGeometry& geometry)
{
    const auto& view = geometry.getView();
    // Rebuilds the pixels per beat and the row height at placement from the roll's size, less its
    // fixed margins, and the zoom stored with the image. A width of 1040, 16 content beats and
    // refZoomX 1 give 62.5 pixels per beat, so at 125 now the image draws twice its placed width.
    const auto refPixelsPerBeat = ((float) geometry.getWidth() - 40.0f) / ((float) view.contentBeats / overlay.refZoomX);
    const auto refRowHeight = ((float) geometry.getHeight() - 70.0f) / (128.0f / overlay.refZoomY);
    const auto x = geometry.beatToX (overlay.beat);
    const auto y = geometry.pitchToY ((int) overlay.pitch);
    const auto w = (float) overlay.image.getWidth() * overlay.scaleW * (geometry.getPixelsPerBeat() / refPixelsPerBeat);
    const auto h = (float) overlay.image.getHeight() * overlay.scaleH * (geometry.getRowHeight() / refRowHeight);
    return { (int) x, (int) y, (int) w, (int) h };
}

void paintReferenceImageLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlay = context.model.imageOverlay;
    if (! overlay.visible || ! overlay.image.isValid())
        return;
    const auto area = referenceImageArea (overlay, context.geometry);

    // The saved state brackets the clip so it does not reach later layers; opacity is reset as
    // well.
    g.saveState();
    g.reduceClipRegion (context.getNoteArea().toNearestInt());
    g.setOpacity (overlay.opacity);
    g.drawImage (overlay.image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0,
                 overlay.image.getWidth(), overlay.image.getHeight());
    g.setOpacity (1.0f);
    g.restoreState();
}
