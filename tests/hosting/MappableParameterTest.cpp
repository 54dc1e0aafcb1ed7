/*
 * Checks the mappable parameters that the host sees, and the XML that saves their mappings. A
 * parameter's ID and default name come from its slot number, and a mapping replaces that name only
 * when the mapping carries one. Only host-driven changes reach onValueChanged. The Slots helper
 * builds 128 parameters whose callbacks count forwards, so one test can write one set of slots,
 * read the result into a second set, and confirm that restoring forwarded nothing. The last test
 * checks that a state-table lookup needs an exact name and an exact maker.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "hosting/KnownSynthStates.h"
#include "hosting/MappableParameter.h"
#include "hosting/ParamMappingsState.h"

TEST (MappableParameter, IdentityNamesAndMapping)
{
    // The ID keeps the raw index, but the name shows index plus one: slot 0 is "Param 1" and slot
    // 127 is "Param 128".
    MappableParameter first (0), last (127), p (5);
    EXPECT_EQ (first.getParameterID(), "mappedParam0");
    EXPECT_EQ (first.getName (100), "Param 1");
    EXPECT_EQ (last.getParameterID(), "mappedParam127");
    EXPECT_EQ (last.getName (100), "Param 128");
    // getName cuts the name to the length it is given, so 4 characters of "Param 1" leave "Para".
    EXPECT_EQ (first.getName (4), "Para");
    EXPECT_EQ (first.getVersionHint(), 1);
    EXPECT_FLOAT_EQ (first.get(), 0.0f);
    EXPECT_FLOAT_EQ (first.getNormalisableRange().interval, 0.0001f);

    // A mapping with an empty name still counts as mapped, but the slot keeps its default name.
    p.setMapping (12, {});
    EXPECT_TRUE (p.isMapped());
    EXPECT_EQ (p.getName (100), "Param 6");
    p.setMapping (3, "Cutoff");
    EXPECT_EQ (p.getName (100), "Cutoff");
    EXPECT_EQ (p.getMappedName(), "Cutoff");
    EXPECT_EQ (p.mappedIndex.load(), 3);
    // Clearing drops both the target index and the name, so the default name comes back and
    // getMappedName is empty.
    p.clearMapping();
    EXPECT_FALSE (p.isMapped());
    EXPECT_EQ (p.getName (100), "Param 6");
    EXPECT_TRUE (p.getMappedName().isEmpty());
}

TEST (MappableParameter, ForwardsChangesButNotRestoredValues)
{
    MappableParameter p (7);
    std::vector<std::pair<int, float>> calls;
    // The callback receives the slot's own index (7 here) and the new value.
    p.onValueChanged = [&] (int i, float v) { calls.emplace_back (i, v); };

    p.setValueNotifyingHost (0.5f);
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].first, 7);
    EXPECT_FLOAT_EQ (calls[0].second, 0.5f);

    // This stores the value without calling onValueChanged, yet get() still returns it; a later
    // host change forwards again as usual.
    p.setValueWithoutForwarding (0.25f);
    EXPECT_EQ (calls.size(), 1u);
    EXPECT_FLOAT_EQ (p.get(), 0.25f);

    p.setValueNotifyingHost (0.75f);
    EXPECT_EQ (calls.size(), 2u);
}

namespace
{
// Owns 128 parameters, one per slot index, and fills the slot array with raw pointers to them.
// Each callback captures this, so a Slots must stay where it was built; forwarded counts every
// call that reached onValueChanged.
struct Slots
{
    Slots()
    {
        for (int i = 0; i < 128; ++i)
        {
            owned.push_back (std::make_unique<MappableParameter> (i));
            slots[(size_t) i] = owned.back().get();
            owned.back()->onValueChanged = [this] (int, float) { ++forwarded; };
        }
    }
    std::vector<std::unique_ptr<MappableParameter>> owned;
    MappableParameterSlots slots {};
    int forwarded = 0;
};
} // namespace

TEST (ParamMappingsState, WritesMappedSlotsInOrderAndReadsThemBack)
{
    EXPECT_EQ (makeStateRootElement()->getTagName(), "Noctavelle");
    EXPECT_EQ (makeParamMappingsElement()->toString(), juce::XmlElement ("ParamMappings").toString());

    // Slots are mapped out of order (40, then 3) to show that writing follows slot index, not the
    // order of mapping.
    Slots a;
    a.slots[40]->setMapping (2, "Gamma");
    a.slots[3]->setMapping (0, "Alpha");
    a.slots[3]->setValueNotifyingHost (0.25f);
    auto written = writeParamMappings (a.slots);

    // Only the two mapped slots become elements; the 126 unmapped ones leave nothing behind.
    ASSERT_EQ (written->getNumChildElements(), 2);
    const auto* first = written->getChildElement (0);
    EXPECT_EQ (first->getTagName(), "Slot");
    EXPECT_EQ (first->getAttributeName (0), "index");
    EXPECT_EQ (first->getAttributeName (1), "hostedParam");
    EXPECT_EQ (first->getAttributeName (2), "name");
    EXPECT_EQ (first->getAttributeName (3), "value");
    EXPECT_EQ (first->getIntAttribute ("index"), 3);
    EXPECT_EQ (written->getChildElement (1)->getIntAttribute ("index"), 40);

    // Slot 100 is mapped before the read and is absent from the saved state; it keeps its "Kept"
    // mapping afterwards.
    Slots b;
    b.slots[100]->setMapping (9, "Kept");
    juce::XmlElement root ("Noctavelle");
    root.addChildElement (written.release());
    EXPECT_TRUE (readParamMappings (root, b.slots));
    EXPECT_EQ (b.slots[3]->getName (64), "Alpha");
    EXPECT_FLOAT_EQ (b.slots[3]->get(), 0.25f);
    EXPECT_EQ (b.slots[40]->mappedIndex.load(), 2);
    EXPECT_EQ (b.slots[100]->getMappedName(), "Kept");
    // Restored values arrive without forwarding: slot 3 now holds 0.25, but the counter is still
    // 0.
    EXPECT_EQ (b.forwarded, 0);
}

TEST (ParamMappingsState, SkipsSlotsOutOfRangeOrWithoutTarget)
{
    // Both the parent's mixed-case tag and the child tag "Anything" are accepted. Index 128 is
    // past the last slot, a negative or missing hostedParam leaves a slot unmapped, and 999 has no
    // upper bound.
    const auto root = juce::parseXML (R"(<Noctavelle><paramMAPPINGS>
        <Slot index="128" hostedParam="1" name="Too far"/>
        <Slot index="4" hostedParam="-2" name="Negative"/>
        <Slot index="5" name="No target"/>
        <Anything index="6" hostedParam="999" name="Beyond the plug-in" value="0.5"/>
        </paramMAPPINGS></Noctavelle>)");
    Slots s;
    EXPECT_TRUE (readParamMappings (*root, s.slots));
    // Of all 128 slots, only slot 6 ends up mapped.
    int mapped = 0;
    for (auto* p : s.slots)
        mapped += p->isMapped() ? 1 : 0;
    EXPECT_EQ (mapped, 1);
    EXPECT_EQ (s.slots[6]->mappedIndex.load(), 999);
    EXPECT_FLOAT_EQ (s.slots[6]->get(), 0.5f);

    // A root with no mappings element reads as false and leaves the existing mappings untouched.
    EXPECT_FALSE (readParamMappings (juce::XmlElement ("Noctavelle"), s.slots));
    EXPECT_TRUE (s.slots[6]->isMapped());
}

TEST (ParamMappingsState, ValuesReadIntoTheParameterRangeAndNonFiniteAsZero)
{
    // A value published to the host as read: "nan" once reached the host and
    // the next save as NaN.
    struct Case { const char* text; float expected; };
    // Non-finite text becomes 0, and finite values clamp to 0..1: "7" gives 1, "-0.5" gives 0, and
    // "0.25" passes through unchanged.
    for (const auto c : { Case { "nan", 0.0f }, Case { "inf", 0.0f }, Case { "-inf", 0.0f },
                          Case { "7", 1.0f }, Case { "-0.5", 0.0f }, Case { "0.25", 0.25f } })
    {
        const auto root = juce::parseXML (juce::String ("<Noctavelle><ParamMappings><Slot index=\"2\" hostedParam=\"1\" value=\"")
                                          + c.text + "\"/></ParamMappings></Noctavelle>");
        Slots s;
        ASSERT_TRUE (readParamMappings (*root, s.slots));
        EXPECT_FLOAT_EQ (s.slots[2]->get(), c.expected) << c.text;

        // Writing the read value back must produce a finite number.
        const auto written = writeParamMappings (s.slots);
        EXPECT_TRUE (std::isfinite (written->getChildElement (0)->getDoubleAttribute ("value", -1.0))) << c.text;
    }
}

TEST (KnownSynthStates, OnlyTheExactNameOfTheExactMakerGetsABlock)
{
    EXPECT_EQ (KnownSynthStates::shipped().size(), 0u); // no other maker's data ships

    const auto block = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };
    // The first two entries show there is no prefix match, since "Wave" must find "one" even
    // though "Wave 2" comes first. The third entry holds an empty block.
    const KnownSynthStates table ({ { "Wave 2", "Maker A", block ("two") },
                                    { "Wave", "Maker A", block ("one") },
                                    { "Wave", "Maker B", {} } });

    const struct
    {
        const char* name;
        const char* maker;
        const char* expected;
    } cases[] = {
        { "Wave 2", "Maker A", "two" }, { "Wave", "Maker A", "one" },   { "Wave 2 FX", "Maker A", nullptr },
        { "wave", "Maker A", nullptr }, { "Wave", "maker a", nullptr }, { "Wave", "Maker B", nullptr },
        { "Wave", "Maker C", nullptr }, { "Wav", "Maker A", nullptr },  { "", "", nullptr },
    };
    for (const auto& c : cases)
    {
        const auto* found = table.find (c.name, c.maker);
        // A null result is compared as an empty string, so a miss must line up with a nullptr
        // expectation.
        EXPECT_EQ (found != nullptr ? found->toString() : juce::String(), juce::String (c.expected != nullptr ? c.expected : ""))
            << c.name << " / " << c.maker;
    }
}
