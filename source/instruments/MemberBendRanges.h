#pragma once

#include <array>

// The pitch-bend range of each member channel (2..16) of an MPE zone, in
// semitones, and the channel's last bend, as one sender announced them. A
// renderer announces the range with RPN 0 on every member channel; a zone
// message (RPN 6 on channel 1) resets them to the zone default of 48, which
// also holds while nothing was said. So a bend sounds exactly as far as the
// sender meant it at any range.
//
// Channel 16 stays at 48 whatever is said: it is the editor's preview
// channel, whose bends are always computed for 48, and a controller whose
// zone takes 15 members announces its own range there too.
// Audio thread only.
class MemberBendRanges
{
public:
    static constexpr double zoneDefault = 48.0;
    static constexpr int previewChannel = 16;

    // A controller on channel 1 (a zone message) or a member channel; true
    // when a member channel's range changed.
    bool applyController (int channel, int controller, int value) noexcept
    {
        if (channel == 1)
        {
            if (applyToSelection (zoneSelection, controller, value) && zoneSelection.is (0, 6))
                resetToZoneDefault();
            return false;
        }
        auto* c = find (channel);
        if (c == nullptr || ! applyToSelection (c->selection, controller, value) || ! c->selection.is (0, 0)
            || channel == previewChannel || c->range == (double) value)
            return false;
        c->range = (double) value;
        return true;
    }

    void resetToZoneDefault() noexcept
    {
        for (auto& c : channels)
            c.range = zoneDefault;
    }

    // Records a pitch-bend message's 14-bit value.
    void setBend (int channel, int value14) noexcept
    {
        if (auto* c = find (channel))
            c->bend14 = value14;
    }

    // The channel's bend in semitones at its own range.
    double bendOf (int channel) const noexcept
    {
        const auto* c = find (channel);
        return c == nullptr ? 0.0 : (double) (c->bend14 - 8192) / 8192.0 * c->range;
    }

    double rangeOf (int channel) const noexcept
    {
        const auto* c = find (channel);
        return c == nullptr ? zoneDefault : c->range;
    }

private:
    // The registered parameter a channel's data entry (controller 6) sets.
    struct Selection
    {
        int msb = 127;
        int lsb = 127;
        bool is (int m, int l) const noexcept { return msb == m && lsb == l; }
    };

    struct Channel
    {
        Selection selection;
        int bend14 = 8192;
        double range = zoneDefault;
    };

    // True for a data entry, which the selection then names.
    static bool applyToSelection (Selection& s, int controller, int value) noexcept
    {
        if (controller == 101)
            s.msb = value;
        else if (controller == 100)
            s.lsb = value;
        return controller == 6;
    }

    Channel* find (int channel) noexcept
    {
        return channel >= 2 && channel <= 16 ? &channels[(size_t) (channel - 2)] : nullptr;
    }

    const Channel* find (int channel) const noexcept
    {
        return channel >= 2 && channel <= 16 ? &channels[(size_t) (channel - 2)] : nullptr;
    }

    Selection zoneSelection;
    std::array<Channel, 15> channels {};
};
