/*
 * Forwards the saved state's theme, written and read, to the editor's theme manager through one
 * process-wide adapter.
 */
#include "plugin/ThemePersistence.h"

#include "editor/ThemeManager.h"

namespace
{
class EditorThemePersistence final : public ThemePersistence
{
public:
    std::unique_ptr<juce::XmlElement> createThemeXml() const override { return getThemeManager().createThemeXml(); }
    void readThemeXml (const juce::XmlElement& theme) override { getThemeManager().readThemeXml (theme); }
};
} // namespace

ThemePersistence& getAppThemePersistence()
{
    // Made on the first call; every later call returns the same one.
    static EditorThemePersistence persistence;
    return persistence;
}
