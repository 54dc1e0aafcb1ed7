/*
 * Checks that the own notes reader reads every form it takes exactly as the framework's parser
 * plus readNotesXml does, and refuses the rest. Both reads are compared through written(), so two
 * results count as equal when the writer would save them as the same text. readState wraps text in
 * state-binary framing, to test which "Notes" element a whole state yields and that
 * framework-written state bytes read back to the same notes. The last test checks how
 * NoteSnapshotPipeline hands a published snapshot back when the reader has not taken it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/NoteXml.h"
#include "engine/NoteSnapshotPipeline.h"
#include "engine/NotesTextReader.h"
#include "engine/SafeMarkup.h"
#include "engine/StateBinary.h"

// Saved notes are read by a reader of our own, straight from the text. It
// must read every element it takes exactly as the framework's reader and the
// element path do, and refuse what it does not take rather than guess.
namespace
{
// Renders notes back through writeNotesText, so notes are compared by what would be saved rather
// than field by field.
std::string written (const std::vector<NoteData>& notes)
{
    std::string text;
    writeNotesText (notes, text);
    return text;
}

// NotesTextReader::read yields a sequence whose elements are dereferenced here and copied into
// plain NoteData values; a refused text gives nullopt.
std::optional<std::vector<NoteData>> readOwn (const std::string& text)
{
    const auto read = NotesTextReader::read (text.data(), text.size());
    if (! read)
        return std::nullopt;
    std::vector<NoteData> notes;
    for (const auto& note : *read)
        notes.push_back (*note);
    return notes;
}

// A parse failure (nullptr) gives nullopt; otherwise the result is whatever readNotesXml returns
// for the parsed element.
std::optional<std::vector<NoteData>> readByFramework (const std::string& text)
{
    const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    return xml != nullptr ? readNotesXml (*xml) : std::nullopt;
}

// Frames the text as readStateBinary expects it: the four header bytes, the text's size as an int,
// the text itself and a trailing zero byte.
std::optional<StateDocument> readState (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return readStateBinary (out.getData(), (int) out.getDataSize());
}
} // namespace

TEST (NotesTextReader, ReadsHandEditedFormsAsTheFrameworkDoes)
{
    const char* const texts[] = {
        "<Notes>\n  <Note nn=\"61\" start=\"1.5\">\n    <PP t=\"0.5\" p=\"2\"/>\n  </Note>\r\n\t<Note/>\n</Notes>",
        "<Notes ><Note nn = \"62\" vel\n=\n\"90\" ></Note ><X/></Notes >",
        "<Notes><Note nn=\"6&#48;\" vel=\"&#x39;0\" start=\"&#x31;.&#53;e&#43;1\" ghosted=\"&quot;1\"/></Notes>",
        "<Notes><Note nn=\"70\" nn=\"10\" colA=\"&amp;\" lineW=\"&LT;2\" name=\"Tom &amp; Jerry &#x1F3B5;\"/></Notes>",
        "<Notes><Note><Unknown a=\"1\"><PP t=\"0.2\"/><Deeper><Deepest/></Deeper></Unknown><PP t=\"0.7\" p=\"-3\"/></Note></Notes>",
        "<Notes count=\"2\"><Note nn=\"64\"><Chop mode=\"1\" gap=\"0.5\"><CRG s=\"0.1\" e=\"0.6\"/><CSlice t=\"0.3\"/></Chop>"
        "<LFO tied=\"0\"><SP t=\"0.5\"/></LFO><ExprLFO type=\"2\"><EAP v=\"0.25\"/></ExprLFO></Note></Notes>",
        "<Notes><Note start=\"  1e400\" len=\"0x10\" nn=\"+5\" relVel=\"-0\" vel=\"000000000000000000000000042\"/></Notes>",
        "<Notes/>",
    };

    // Each case must be accepted by both readers, or comparing their written forms would prove
    // nothing.
    for (const std::string text : texts)
    {
        const auto own = readOwn (text);
        const auto reference = readByFramework (text);
        ASSERT_TRUE (own && reference) << text;
        EXPECT_EQ (written (*own), written (*reference)) << text;
    }

    // texts[3] gives nn twice; the loop above showed both readers agree, and this pins which value
    // wins.
    const auto duplicate = readOwn (texts[3]);
    ASSERT_TRUE (duplicate && duplicate->size() == 1);
    EXPECT_EQ (duplicate->front().noteNumber, 70) << "the first of two attributes counts";
}

TEST (NotesTextReader, RefusesWhatTheWriterNeverWrites)
{
    const struct { const char* name; const char* text; } cases[] = {
        { "text among the notes", "<Notes>x<Note/></Notes>" },
        { "text inside a note", "<Notes><Note>1</Note></Notes>" },
        { "end tag of another element", "<Notes><Note></Other></Notes>" },
        { "unclosed element", "<Notes><Note>" },
        { "text after the element", "<Notes/>x" },
        { "blank after '<'", "<Notes>< Note/></Notes>" },
        { "single quotes", "<Notes><Note nn='60'/></Notes>" },
        { "unquoted value", "<Notes><Note nn=60/></Notes>" },
        { "attribute without value", "<Notes><Note ghosted/></Notes>" },
        { "unknown entity", "<Notes><Note nn=\"&sixty;\"/></Notes>" },
        { "unterminated reference", "<Notes><Note nn=\"&amp\"/></Notes>" },
        { "reference ended by a control character", "<Notes><Note nn=\"&amp\x1b;\"/></Notes>" },
        { "reference to NUL", "<Notes><Note nn=\"&#0;\"/></Notes>" },
        { "reference to a surrogate", "<Notes><Note nn=\"&#xD800;\"/></Notes>" },
        { "reference beyond Unicode", "<Notes><Note nn=\"&#x110000;\"/></Notes>" },
        { "decimal reference with a letter", "<Notes><Note nn=\"&#1a;\"/></Notes>" },
        { "markup in a value", "<Notes><Note nn=\"<\"/></Notes>" },
        { "comment", "<Notes><!-- x --><Note/></Notes>" },
        { "instruction", "<Notes><?x?></Notes>" },
        { "CDATA", "<Notes><![CDATA[x]]></Notes>" },
        { "empty", "" },
    };

    // Every malformed case must make the own reader return nullopt rather than a partial list.
    for (const auto& c : cases)
        EXPECT_FALSE (readOwn (c.text)) << c.name;

    // Nests maxDepth + 1 elements below Notes and closes them all, so the text is otherwise well
    // formed and only its depth can cause the refusal.
    std::string deep = "<Notes>";
    for (int i = 0; i < SafeMarkup::maxDepth + 1; ++i)
        deep += "<a>";
    for (int i = 0; i < SafeMarkup::maxDepth + 1; ++i)
        deep += "</a>";
    EXPECT_FALSE (readOwn (deep + "</Notes>")) << "deeper than the screen lets through";
}

TEST (NotesTextReader, OnlyTheRootsFirstNotesChildIsRead)
{
    // A later "Notes" element or one further down stays in the document,
    // unread, as the element path always left it.
    const auto state = readState ("<Noctavelle a=\"1\"><X><Notes><Note nn=\"1\"/></Notes></X>"
                                  "<Notes><Note nn=\"2\"/></Notes><Theme/><Notes><Note nn=\"3\"/></Notes>"
                                  "</Noctavelle>");
    // Of the three "Notes" elements, only the root's first direct child (nn 2) is read; the one
    // inside X and the later sibling are not.
    ASSERT_TRUE (state && state->notes);
    ASSERT_EQ (state->notes->size(), 1u);
    EXPECT_EQ (state->notes->front()->noteNumber, 2);
    // The root's attributes and its other children must survive, with X and Theme still present.
    EXPECT_EQ (state->root->getIntAttribute ("a"), 1);
    EXPECT_NE (state->root->getChildByName ("Theme"), nullptr);
    EXPECT_NE (state->root->getChildByName ("X"), nullptr);

    // A "Notes" element after the closed root still lets the state read succeed, but it yields no
    // notes.
    const auto none = readState ("<Noctavelle><X/></Noctavelle><Notes><Note/></Notes>");
    ASSERT_TRUE (none);
    EXPECT_FALSE (none->notes) << "after the root is not inside it";
}

TEST (NotesTextReader, StateBytesTheFrameworkWroteReadToTheSameNotes)
{
    // The bytes of a state saved before the notes had a writer of their own.
    std::vector<NoteData> notes (3);
    notes[0].noteNumber = 40;
    // The second point sets the extra fields, so the framework path has to carry more than time
    // and pitch.
    notes[1].pitchPoints = { { 0.25, 1.5 }, { 0.75, -2.0, 0.1, 0.0, -0.1, 0.0, true } };
    notes[2].hasChop = true;
    notes[2].chop.CSlice = { 0.0, 0.5, 1.0 };
    juce::XmlElement root (stateRootTag);
    root.setAttribute ("version", "0.9");
    // The notes go through createNotesXml and writeStateBinary, so the bytes come from the
    // framework's own writer and not from writeNotesText.
    root.addChildElement (createNotesXml (notes).release());
    juce::MemoryBlock bytes;
    writeStateBinary (root, bytes);

    const auto state = readStateBinary (bytes.getData(), (int) bytes.getSize());
    ASSERT_TRUE (state && state->notes);
    std::vector<NoteData> read;
    for (const auto& note : *state->notes)
        read.push_back (*note);
    EXPECT_EQ (written (read), written (notes));
}

TEST (NoteSnapshotPipeline, ASnapshotTheReaderNeverTookIsBuiltAgain)
{
    NoteSnapshotPipeline pipeline;
    auto first = std::make_unique<NoteSnapshot>();
    auto* untaken = first.get();
    pipeline.publish (std::move (first));

    // Taking the spare before the reader has taken the published snapshot returns that same object
    // and withdraws it.
    auto spare = pipeline.takeSpare();
    EXPECT_EQ (spare.get(), untaken);
    EXPECT_FALSE (pipeline.hasPending()) << "the reader can no longer take it";

    // One the reader took stays the reader's.
    pipeline.publish (std::move (spare));
    // Once the reader has taken a snapshot, takeSpare cannot reclaim it and returns nullptr.
    const auto* taken = pipeline.takeLatest();
    EXPECT_EQ (taken, untaken);
    EXPECT_EQ (pipeline.takeSpare(), nullptr);
}
