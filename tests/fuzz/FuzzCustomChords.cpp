// A custom chord file from anywhere: reading never crashes, every chord keeps
// at most 32 intervals within -127..127, and what a save writes reads back
// as the same chords.
#include "FuzzSupport.h"
#include "settings/CustomChordFile.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzEnvironment::get().getRoot().getChildFile ("custom_chords.json");
    file.replaceWithData (data, size);

    CustomChordFile reader (file);
    auto chords = reader.load();
    if (! chords)
        return 0;
    for (const auto& chord : *chords)
    {
        if (chord.intervals.empty() || chord.intervals.size() > (size_t) CustomChordFile::maxIntervals)
            fuzzFailure ("a chord read with no or too many intervals");
        for (const auto interval : chord.intervals)
            if (interval < -CustomChordFile::intervalLimit || interval > CustomChordFile::intervalLimit)
                fuzzFailure ("an interval read beyond its limit");
    }

    auto saved = *chords;
    if (! reader.save (saved))
        return 0;
    const auto again = CustomChordFile (file).load();
    if (! again || again->size() != saved.size())
        fuzzFailure ("saved custom chords do not read back");
    for (size_t i = 0; i < saved.size(); ++i)
        if (! (*again)[i].sameChord (saved[i]) || (*again)[i].allowInversions != saved[i].allowInversions
            || (*again)[i].family != saved[i].family)
            fuzzFailure ("a saved custom chord reads back changed");
    return 0;
}
