/*
 * Measures how strongly two colours contrast and, where they contrast too little, shifts one of
 * them until it can be read. Channels are linearised through a table and weighted into a
 * luminance, and two luminances make the ratio that legibleOn() tests after every step. Alpha
 * plays no part in this.
 */
#include "platform/contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

double linear(int channel)
{
    // A colour is made readable step by step at start, each step weighed by this: the 256
    // values are worked out once.
    static const std::array<double, 256> linearOf = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            values[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return linearOf[std::clamp(channel, 0, 255)];
}

int mixed(int from, int to, double t)
{
    return int(std::lround(from + (to - from) * t));
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleOn(const QColor &colour, const QColor &background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor target
        = contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
    const QColor from = colour.toRgb();
    constexpr int steps = 64;
    // The first candidate to pass is the one nearest the colour. The loop stops at 63/64 because
    // the target itself is returned below, even where neither black nor white reaches the ratio.
    for (int i = 1; i < steps; ++i) {
        const double t = double(i) / steps;
        const QColor candidate(mixed(from.red(), target.red(), t),
                               mixed(from.green(), target.green(), t),
                               mixed(from.blue(), target.blue(), t));
        if (contrastRatio(candidate, background) >= ratio)
            return candidate;
    }
    return target;
}

} // namespace platform
