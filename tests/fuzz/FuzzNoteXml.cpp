// Note elements from anywhere: read, written and read again to the same
// notes' text.
#include "FuzzSupport.h"
#include "engine/NoteXml.h"
#include "engine/SafeMarkup.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzEnvironment::get();
    auto xml = SafeMarkup::parseXml (reinterpret_cast<const char*> (data), size, 1 << 20);
    if (xml == nullptr || ! isWithinSketchLimits (*xml))
        return 0;

    const auto notes = readNotesXml (*xml);
    const auto written = createNotesXml (notes)->toString (juce::XmlElement::TextFormat().singleLine());
    const auto again = SafeMarkup::parseXml (written.toRawUTF8(), written.getNumBytesAsUTF8(), 1 << 26);
    if (again == nullptr)
        fuzzFailure ("written notes do not read back");

    const auto rewritten = createNotesXml (readNotesXml (*again))->toString (juce::XmlElement::TextFormat().singleLine());
    if (rewritten != written)
        fuzzFailure ("notes change on a second round trip");

    readNoteXml (*xml);
    return 0;
}
