#pragma once

#include <array>

// The pitch-bend range of each member channel (2..16) of an MPE zone, in
// semitones, and the channel's last bend. A renderer announces the range with
// RPN 0 on every member channel; a zone message (RPN 6 on channel 1) resets
// them to the zone default of 48, which also holds while nothing was said.
// So a bend sounds exactly as far as the sender meant it at any range.
// Audio thread only.
class MemberBendRanges
{
public:
    static constexpr double zoneDefault = 48.0;

    // A controller on a member channel; true when the channel's range changed.
    bool applyController (int channel, int controller, int value) noexcept
    {
        auto* c = find (channel);
        if (c == nullptr)
            return false;
        if (controller == 101)
            c->rpnMsb = value;
        else if (controller == 100)
            c->rpnLsb = value;
        else if (controller == 6 && c->rpnMsb == 0 && c->rpnLsb == 0 && c->range != (double) value)
        {
            c->range = (double) value;
            return true;
        }
        return false;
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
    struct Channel
    {
        int rpnMsb = 127;
        int rpnLsb = 127;
        int bend14 = 8192;
        double range = zoneDefault;
    };

    Channel* find (int channel) noexcept
    {
        return channel >= 2 && channel <= 16 ? &channels[(size_t) (channel - 2)] : nullptr;
    }

    const Channel* find (int channel) const noexcept
    {
        return channel >= 2 && channel <= 16 ? &channels[(size_t) (channel - 2)] : nullptr;
    }

    std::array<Channel, 15> channels {};
};
