#pragma once

// Field texts to swim times, and swim times to seconds.
//
//   six field texts --StrToInt--> two TSwimTime --TimeToSeconds--> two doubles
//   --ComputePoints (points.h)--> points --PointsText--> the text the window shows.

#include <cstdint>
#include <string>

namespace scoring {

// A time as typed: no field has a range limit (150 hundredths add 1.5 seconds).
struct TSwimTime {
    std::int32_t hundredths = 0;
    std::int32_t seconds = 0;
    std::int32_t minutes = 0;

    friend bool operator==(const TSwimTime&, const TSwimTime&) = default;
};

// The integer conversion applied to every field text. Throws EConvertError
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::u16string& text);

// Converts hundredths, then seconds, then minutes; the first failure ends the call.
TSwimTime ReadSwimTime(const std::u16string& hundredths, const std::u16string& seconds,
                       const std::u16string& minutes);

double TimeToSeconds(const TSwimTime& time);

}  // namespace scoring
