/*
 * Reads the notes out of a JSON note document in one pass, without building a tree. read clears
 * the output and runs Parser::readDocument, which walks the top-level object member by member: an
 * array under "notes" is parsed into RawNote entries, and every other value is skipped, though it
 * must still follow JSON's grammar. The structure is read strictly, while scalars turn into
 * numbers and flags leniently through Scalar. A syntax error throws Failure and too many notes or
 * curve points throws TooLarge; read catches both, empties the notes and returns noNotes or
 * tooLarge. Nesting depth is counted in skipped values as well.
 */
#include "files/MpeJsonReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include <juce_core/juce_core.h>

#include "engine/NoteXml.h"
#include "engine/OutsideText.h"
#include "engine/SafeMarkup.h"

namespace
{
// A number written as text, read as leniently as the framework's variant
// reads one (leading space, a sign, the longest number that follows, else
// 0), but without its exponent arithmetic, which overflows on long exponents.
double textToNumber (std::string_view text)
{
    auto* p = text.data();
    const auto* end = p + text.size();
    // For example, " -12abc" reads as -12, and "abc", "" and "." read as 0.
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    // Requiring a digit or '.' here keeps words such as "inf" or "nan" at 0 instead of letting
    // from_chars read them.
    if (p == end || ! (std::isdigit ((unsigned char) *p) || *p == '.'))
        return 0.0;

    double value = 0.0;
    const auto [last, error] = std::from_chars (p, end, value);
    // From "1e999" this gives infinity; from "1e-999" the '-' after the exponent marks it as tiny,
    // so it gives 0.
    if (error == std::errc::result_out_of_range)
    {
        const auto* e = std::find_if (p, last, [] (char c) { return c == 'e' || c == 'E'; });
        const bool tiny = e != last && e + 1 != last && e[1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    else if (error != std::errc())
        return 0.0;
    // The sign was stepped over before parsing, so it is applied here.
    return negative ? -value : value;
}

// A scalar as the framework's variant would hold it; arrays and objects are
// parsed (or skipped) where they stand and read here as `container`.
struct Scalar
{
    enum Kind
    {
        null,
        flag,
        number,
        text,
        container
    } kind = null;
    double value = 0.0;
    std::string_view raw; // a string's contents, escapes undone only on demand

    // Flags give 1 or 0, text is parsed leniently, and null and containers give 0.
    double toNumber() const
    {
        switch (kind)
        {
            case flag:
            case number: return value;
            case text: return textToNumber (raw);
            case null:
            case container: break;
        }
        return 0.0;
    }

    // Text is true when its integer value is non-zero or it trims to "true" in any case: "1" and "
    // TRUE " are true, "yes" is false.
    bool toFlag() const
    {
        switch (kind)
        {
            case flag:
            case number: return value != 0.0;
            case text:
            {
                const auto s = textFromOutside (raw);
                return s.getIntValue() != 0 || s.trim().equalsIgnoreCase ("true");
            }
            case null:
            case container: break;
        }
        return false;
    }
};

// Moves a cursor `p` through [text, end) and does not need a terminating null; every value-reading
// method leaves `p` just past the value it read.
class Parser
{
public:
    Parser (const char* text, std::size_t size) : p (text), end (text + size) {}

    struct Failure
    {
    };
    struct TooLarge
    {
    };

    // On success `notes` holds the last "notes" array in the document; the caller clears it if an
    // exception is thrown.
    MpeJsonReader::Result readDocument (std::vector<MpeJsonReader::RawNote>& notes)
    {
        bool haveNotes = false;
        skipSpace();
        expect ('{');
        // A later "notes" key replaces an earlier one; if the later value is not an array, the
        // earlier notes are dropped and the result is noNotes.
        forEachMember ([&] (std::string_view key) {
            if (key == "notes" && peek() == '[')
            {
                notes.clear();
                readNotes (notes);
                haveNotes = true;
            }
            else
            {
                if (key == "notes")
                {
                    notes.clear();
                    haveNotes = false;
                }
                skipValue();
            }
        });
        skipSpace();
        // Anything but whitespace after the closing brace fails the whole document.
        if (p != end)
            throw Failure();
        // An empty "notes" array still counts as notes.
        return haveNotes ? MpeJsonReader::Result::notes : MpeJsonReader::Result::noNotes;
    }

private:
    //==== The note file's structure ===========================================
    void readNotes (std::vector<MpeJsonReader::RawNote>& notes)
    {
        forEachElement ([&] {
            // Elements that are not objects are skipped and do not count toward the cap.
            if (peek() != '{')
            {
                skipValue();
                return;
            }
            // Exactly maxSketchNotes note objects are accepted; the next one throws.
            if (notes.size() >= (std::size_t) maxSketchNotes)
                throw TooLarge();
            notes.emplace_back();
            readNote (notes.back());
        });
    }

    void readNote (MpeJsonReader::RawNote& raw)
    {
        auto& n = raw.note;
        expect ('{');
        // Missing keys leave key 0 at beat 0 with no length, whatever NoteData's own defaults are.
        n.noteNumber = 0;
        n.startBeat = 0.0;
        n.lengthBeats = 0.0;
        forEachMember ([&] (std::string_view key) {
            if (key == "pitchPoints")             readPoints (n.pitchPoints, true);
            else if (key == "pressurePoints")     readPoints (n.pressurePoints, false);
            else if (key == "slidePoints")        readPoints (n.slidePoints, false);
            else if (key == "panPoints")          readPoints (n.panPoints, false);
            else
            {
                const auto v = readScalar();
                // For example, 60.9 gives 60, the string "61" gives 61, 300 gives 127, and an
                // infinity gives 0.
                if (key == "noteNumber")           n.noteNumber = wholeNumber (v.toNumber(), 0, 127, 0);
                else if (key == "startBeat")       n.startBeat = v.toNumber();
                else if (key == "lengthBeats")     n.lengthBeats = v.toNumber();
                else if (key == "velocity")        { n.velocity = wholeNumber (v.toNumber(), 1, 127, 100); raw.hasVelocity = true; }
                else if (key == "releaseVelocity") { n.releaseVelocity = wholeNumber (v.toNumber(), 1, 127, 64); raw.hasReleaseVelocity = true; }
                else if (key == "ghosted")         n.ghosted = v.toFlag();
                else if (key == "prEd")            n.prEd = v.toFlag();
                else if (key == "slEd")            n.slEd = v.toFlag();
                else if (key == "paEd")            n.paEd = v.toFlag();
            }
        });
    }

    // A later key of the same name replaces the list; a value that is no
    // array leaves none.
    void readPoints (std::vector<PitchPoint>& points, bool pitch)
    {
        points.clear();
        if (peek() != '[')
        {
            skipValue();
            return;
        }
        int count = 0;
        forEachElement ([&] {
            // Every element counts toward this cap, including ones skipped as non-objects.
            if (++count > maxCurvePoints)
                throw TooLarge();
            if (peek() != '{')
            {
                skipValue();
                return;
            }
            points.push_back (readPoint (pitch));
        });
    }

    PitchPoint readPoint (bool pitch)
    {
        PitchPoint point;
        expect ('{');
        forEachMember ([&] (std::string_view key) {
            const auto v = readScalar();
            // Pitch points use the long key names and the other curves use "t" and "v"; unknown
            // keys are read and ignored.
            if (pitch)
            {
                if (key == "time")               point.t = v.toNumber();
                else if (key == "pitchOffset")   point.v = v.toNumber();
                else if (key == "handleInX")     point.hix = v.toNumber();
                else if (key == "handleInY")     point.hiy = v.toNumber();
                else if (key == "handleOutX")    point.hox = v.toNumber();
                else if (key == "handleOutY")    point.hoy = v.toNumber();
                else if (key == "handlesBroken") point.broken = v.toFlag();
            }
            else
            {
                if (key == "t")      point.t = v.toNumber();
                else if (key == "v") point.v = v.toNumber();
            }
        });
        return point;
    }

    // A whole number cut toward zero and kept to a range before it becomes
    // an int (a huge number would not fit one).
    static int wholeNumber (double d, int lowest, int highest, int fallback)
    {
        // An infinity from an overflowing number gets the fallback.
        if (! std::isfinite (d))
            return fallback;
        return (int) std::clamp (std::trunc (d), (double) lowest, (double) highest);
    }

    //==== JSON ================================================================
    template <typename OnMember>
    void forEachMember (OnMember&& onMember)
    {
        // Callers must already have taken the opening '{'; this consumes the rest through '}'.
        // onMember must read exactly one value, or the next expect fails.
        enter();
        skipSpace();
        if (take ('}'))
        {
            leave();
            return;
        }
        for (;;)
        {
            skipSpace();
            const auto key = readString();
            skipSpace();
            expect (':');
            skipSpace();
            onMember (key);
            skipSpace();
            if (take ('}'))
                break;
            // After a comma the loop needs another key, so a trailing comma fails at readString.
            expect (',');
        }
        leave();
    }

    template <typename OnElement>
    void forEachElement (OnElement&& onElement)
    {
        // Unlike forEachMember, this takes its own opening bracket.
        expect ('[');
        enter();
        skipSpace();
        if (take (']'))
        {
            leave();
            return;
        }
        for (;;)
        {
            skipSpace();
            onElement();
            skipSpace();
            if (take (']'))
                break;
            expect (',');
        }
        leave();
    }

    Scalar readScalar()
    {
        Scalar s;
        // A container is skipped and marked, so a number field holding an object reads as 0.
        const char c = peek();
        if (c == '{' || c == '[')
        {
            skipValue();
            s.kind = Scalar::container;
        }
        else if (c == '"')
        {
            s.kind = Scalar::text;
            s.raw = readString();
        }
        else if (word ("true"))
        {
            s.kind = Scalar::flag;
            s.value = 1.0;
        }
        else if (word ("false"))
        {
            s.kind = Scalar::flag;
        }
        else if (word ("null"))
        {
        }
        else
        {
            s.kind = Scalar::number;
            // Any other character goes to readNumber, which throws unless a JSON number starts
            // there.
            s.value = readNumber();
        }
        return s;
    }

    // Recursion runs through forEachMember and forEachElement, so enter bounds its depth.
    void skipValue()
    {
        const char c = peek();
        if (c == '{')
        {
            expect ('{');
            forEachMember ([this] (std::string_view) { skipValue(); });
        }
        else if (c == '[')
            forEachElement ([this] { skipValue(); });
        else
            readScalar();
    }

    // Returns a view into the source text with escapes left as written; raw control characters are
    // rejected.
    std::string_view readString()
    {
        expect ('"');
        const char* start = p;
        while (p < end && *p != '"')
        {
            if (static_cast<unsigned char> (*p) < 0x20)
                throw Failure();
            if (*p == '\\')
            {
                ++p;
                if (p >= end)
                    throw Failure();
                if (*p == 'u')
                {
                    for (int i = 1; i <= 4; ++i)
                        if (p + i >= end || ! std::isxdigit (static_cast<unsigned char> (p[i])))
                            throw Failure();
                    p += 4;
                }
                else if (std::strchr ("\"\\/bfnrt", *p) == nullptr)
                    throw Failure();
            }
            ++p;
        }
        // An unterminated string fails.
        if (p >= end)
            throw Failure();
        const std::string_view contents (start, (std::size_t) (p - start));
        ++p;
        return contents;
    }

    // JSON's number grammar exactly; a number too large for a double reads
    // as an infinity, one too small as zero, as the C library reads them.
    double readNumber()
    {
        // Rejects "+1", "-", "1." and "1e"; for "01" it reads only "0", and the caller then fails
        // on the '1'.
        const char* start = p;
        take ('-');
        if (! take ('0'))
            if (! digits())
                throw Failure();
        bool negativeExponent = false;
        if (take ('.') && ! digits())
            throw Failure();
        if (take ('e') || take ('E'))
        {
            negativeExponent = take ('-');
            if (! negativeExponent)
                take ('+');
            if (! digits())
                throw Failure();
        }
        double value = 0.0;
        const auto [last, error] = std::from_chars (start, p, value);
        if (error == std::errc::result_out_of_range)
            return negativeExponent ? 0.0 : (*start == '-' ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
        // from_chars must consume exactly the scanned text.
        if (error != std::errc() || last != p)
            throw Failure();
        return value;
    }

    bool digits()
    {
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        return p > start;
    }

    bool word (const char* w)
    {
        const auto length = std::strlen (w);
        // Matches a prefix only; it does not check what follows the word.
        if ((std::size_t) (end - p) < length || std::memcmp (p, w, length) != 0)
            return false;
        p += length;
        return true;
    }

    void skipSpace()
    {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    // At the end this returns '\0', so every character test there fails without reading past the
    // text.
    char peek() const { return p < end ? *p : '\0'; }

    bool take (char c)
    {
        if (p < end && *p == c)
        {
            ++p;
            return true;
        }
        return false;
    }

    void expect (char c)
    {
        if (! take (c))
            throw Failure();
    }

    void enter()
    {
        // One level for each object or array entered.
        if (++depth > SafeMarkup::maxDepth)
            throw Failure();
    }

    void leave() { --depth; }

    const char* p;
    const char* const end;
    int depth = 0;
};
} // namespace

MpeJsonReader::Result MpeJsonReader::read (const char* text, std::size_t size, std::vector<RawNote>& notes)
{
    // Cleared first so nothing from an earlier call stays behind.
    notes.clear();
    Parser parser (text, size);
    try
    {
        return parser.readDocument (notes);
    }
    catch (const Parser::TooLarge&)
    {
        // A partly filled list is discarded.
        notes.clear();
        return Result::tooLarge;
    }
    catch (const Parser::Failure&)
    {
        notes.clear();
        return Result::noNotes;
    }
}
