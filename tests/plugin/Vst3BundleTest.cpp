#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <SDL.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/ProductVersion.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "support/TestBundles.h"

namespace
{
juce::File builtBundle()
{
    return bundleOfBinary (NOCTAVELLE_VST3_BINARY);
}

// Minimal definition of the SDK's interface identifiers needed to query the factory.
const Steinberg::TUID pluginFactory2Iid = INLINE_UID (0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
const Steinberg::TUID unitInfoIid = INLINE_UID (0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

// The built module, opened as a host opens it, closed again at the end.
class OpenedModule
{
public:
    OpenedModule() : module (::dlopen (NOCTAVELLE_VST3_BINARY, RTLD_NOW | RTLD_LOCAL))
    {
        if (module == nullptr)
            return;
        using Entry = bool (*) (void*);
        if (auto entry = reinterpret_cast<Entry> (::dlsym (module, "ModuleEntry")))
            entered = entry (module);
        else
            entered = true;
    }

    ~OpenedModule()
    {
        if (module == nullptr)
            return;
        using Exit = bool (*) ();
        if (auto exitModule = reinterpret_cast<Exit> (::dlsym (module, "ModuleExit")))
            exitModule();
        ::dlclose (module);
    }

    bool isOpen() const noexcept { return module != nullptr && entered; }

    Steinberg::IPluginFactory* getFactory() const
    {
        using GetFactory = Steinberg::IPluginFactory* (*) ();
        auto getFactoryFunction = reinterpret_cast<GetFactory> (::dlsym (module, "GetPluginFactory"));
        return getFactoryFunction != nullptr ? getFactoryFunction() : nullptr;
    }

private:
    void* module = nullptr;
    bool entered = false;
};

juce::String toText (const Steinberg::Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}
} // namespace

// A worker reading a picked file may outlive every instance, and run on
// after its host has unloaded the plug-in: the module says, as it is
// linked, that once loaded it stays loaded until the process ends.
TEST (Vst3Bundle, ItsModuleStaysLoadedOnceLoaded)
{
    void* module = ::dlopen (NOCTAVELLE_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (module, nullptr) << ::dlerror();
    const link_map* map = nullptr;
    ASSERT_EQ (::dlinfo (module, RTLD_DI_LINKMAP, &map), 0);
    ElfW (Xword) flags = 0;
    for (const auto* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry)
        if (entry->d_tag == DT_FLAGS_1)
            flags = entry->d_un.d_val;
    ::dlclose (module);
    EXPECT_NE (flags & DF_1_NODELETE, 0u);
}

TEST (Vst3Bundle, HostLoadsItWithItsIdentityBusesAndMidi)
{
    const auto bundle = builtBundle();
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();
    EXPECT_EQ (bundle.getFileName(), "Noctavelle.vst3");

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    ASSERT_EQ (found.size(), 1);

    const auto& d = *found[0];
    EXPECT_EQ (d.name, "Noctavelle");
    EXPECT_EQ (d.manufacturerName, "Quennick");
    EXPECT_EQ (d.version, productPluginVersionText);
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);

    juce::String error;
    auto instance = format.createInstanceFromDescription (d, 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (instance->hasEditor());
}

TEST (Vst3Bundle, FactoryListsItsClassesWithTheirCodes)
{
    void* module = ::dlopen (NOCTAVELLE_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (module, nullptr) << ::dlerror();

    using Entry = bool (*) (void*);
    if (auto entry = reinterpret_cast<Entry> (::dlsym (module, "ModuleEntry")))
    {
        ASSERT_TRUE (entry (module));
    }

    using GetFactory = Steinberg::IPluginFactory* (*) ();
    auto getFactory = reinterpret_cast<GetFactory> (::dlsym (module, "GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);
    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo info {};
    factory->getFactoryInfo (&info);
    EXPECT_STREQ (info.vendor, "Quennick");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");

    Steinberg::IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (factory->queryInterface (pluginFactory2Iid, reinterpret_cast<void**> (&factory2)), Steinberg::kResultOk);

    // The framework's wrapper with its bundled SDK (3.7.2) has no compatibility
    // class; the audio module and its controller follow in this order.
    ASSERT_EQ (factory2->countClasses(), 2);
    const char* expectedCategories[] = { "Audio Module Class", "Component Controller Class" };
    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 c {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &c), Steinberg::kResultOk);
        EXPECT_STREQ (c.category, expectedCategories[i]);
        EXPECT_STREQ (c.name, "Noctavelle");
        EXPECT_STREQ (c.vendor, "Quennick");
        EXPECT_STREQ (c.version, productPluginVersionText);
        // The bundled SDK is 3.7.2; that is what we build with.
        EXPECT_TRUE (juce::String (c.sdkVersion).startsWith ("VST 3.7")) << c.sdkVersion;
        EXPECT_STREQ (c.subCategories, "Instrument|Synth");

        // Manufacturer and plug-in codes form the last two words of the class id.
        const auto* cid = reinterpret_cast<const unsigned char*> (c.cid);
        EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (cid + 8), 4), "Qnck");
        EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (cid + 12), 4), "Nvtl");
    }

    factory2->release();
    factory->release();
    using Exit = bool (*) ();
    if (auto exitModule = reinterpret_cast<Exit> (::dlsym (module, "ModuleExit")))
        exitModule();
    ::dlclose (module);
}

TEST (Vst3Bundle, ItsOneProgramHasAName)
{
    // What a host and the format's validator read: the audio module's program
    // list, with one program, whose name must not be empty.
    const OpenedModule module;
    ASSERT_TRUE (module.isOpen()) << ::dlerror();
    auto* factory = module.getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PClassInfo audioModule {};
    ASSERT_EQ (factory->getClassInfo (0, &audioModule), Steinberg::kResultOk);
    ASSERT_STREQ (audioModule.category, "Audio Module Class");

    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (factory->createInstance (audioModule.cid, unitInfoIid, reinterpret_cast<void**> (&units)),
               Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultTrue);
    ASSERT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    EXPECT_EQ (toText (name), "Default");

    units->release();
    factory->release();
}

// A host may run SDL itself: the plug-in's editor, open for longer than its
// once-a-second device check, leaves SDL's subsystems and hints as it found them.
TEST (Vst3Bundle, ItsEditorLeavesSdlAlone)
{
    SDL_ResetHint (SDL_HINT_NO_SIGNAL_HANDLERS);
    ASSERT_EQ (SDL_WasInit (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0u);

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, builtBundle().getFullPathName());
    ASSERT_EQ (found.size(), 1);
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
        EXPECT_EQ (SDL_WasInit (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0u);
        EXPECT_EQ (SDL_GetHint (SDL_HINT_NO_SIGNAL_HANDLERS), nullptr);
    }
}
