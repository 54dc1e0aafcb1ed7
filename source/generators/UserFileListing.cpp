/*
 * Lists the user's files in one folder by extension, ignoring case, and gives the name a list
 * shows for each.
 */
#include "generators/UserFileListing.h"

#include <algorithm>

juce::Array<juce::File> findUserFiles (const juce::File& folder, const juce::StringArray& extensions)
{
    juce::Array<juce::File> found;
    if (! folder.isDirectory())
        return found;
    // Only direct children are searched; the break adds a file once even when two extensions match
    // it.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        for (const auto& extension : extensions)
            if (file.getFileName().endsWithIgnoreCase (extension))
            {
                found.add (file);
                break;
            }
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
    return found;
}

juce::String listedFileName (const juce::File& file)
{
    // A name without a dot comes back whole.
    return file.getFileName().upToLastOccurrenceOf (".", false, false);
}
