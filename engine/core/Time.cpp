#include "engine/core/Time.h"

#include <cmath>

namespace engine {

void Time::BeginFrame(float realSeconds) {
    realDelta = realSeconds;
    frameScaledDelta = realSeconds * scale;
    scaledDelta = frameScaledDelta;
    realTime += realSeconds;
    scaledTime += frameScaledDelta;
    ++frames;
}

void Time::SetFixedStepContext(bool inFixed) { scaledDelta = inFixed ? kFixedDeltaTime : frameScaledDelta; }

namespace {

WallClockTime CivilTime(double unixSeconds) {
    const double seconds = std::floor(unixSeconds);
    const auto days = static_cast<int64_t>(std::floor(seconds / 86400.0));
    auto secondOfDay = static_cast<int64_t>(seconds - static_cast<double>(days) * 86400.0);
    // Civil date from a day count since 1970-01-01, in 400-year eras of 146097 days that start on
    // a March 1st, so the leap day falls at the end of each year of the era.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    WallClockTime out;
    out.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    out.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
    out.hour = static_cast<int>(secondOfDay / 3600);
    secondOfDay %= 3600;
    out.minute = static_cast<int>(secondOfDay / 60);
    out.second = static_cast<int>(secondOfDay % 60);
    return out;
}

}  // namespace

WallClockTime Time::Now() const { return CivilTime(wallSeconds()); }

WallClockTime Time::UtcNow() const { return CivilTime(wallSeconds() - utcAhead); }

}  // namespace engine
