#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace standin {

// The picture the stand-in host renders, as 8-bit values of channel c (0 alpha, 1 red,
// 2 green, 3 blue) of the pixel at x, y of the rendered frame: every channel differs from
// its neighbours, so a pixel read from the wrong place, a channel out of order or a row
// start taken from the wrong offset changes the result. Opaque unless translucent; the
// colour is premultiplied, as a host's worlds hold it, so no colour channel exceeds alpha.
// Worlds of 16 and 32 bits hold the same values scaled to their own full value, so a
// frame converted back to 8 bits gives exactly these bytes. A landscape is the picture of
// `landscape_pixel` instead, for measures that need a frame that compresses as a real one.
enum class frame_pattern { opaque, translucent, full, landscape };

inline std::uint8_t pattern_value(frame_pattern pattern, std::int64_t x, std::int64_t y, int c) {
    if (pattern == frame_pattern::full)
        return 255;
    std::int64_t const alpha =
        pattern == frame_pattern::translucent ? ((x + y) * 16 + 15) & 0xFF : 255;
    if (c == 0)
        return static_cast<std::uint8_t>(alpha);
    std::int64_t const colour = (x * 5 + y * 3 + c * 70) & 0xFF;
    return static_cast<std::uint8_t>((colour * alpha + 127) / 255);
}

namespace landscape_detail {

inline std::uint32_t hash(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

inline double lattice(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    return static_cast<double>(hash(x, y, seed) & 0xFFFFFFu) / double{0xFFFFFF};
}

inline double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

inline double smooth(double edge0, double edge1, double t) {
    double const s = std::clamp((t - edge0) / (edge1 - edge0), 0.0, 1.0);
    return s * s * (3 - 2 * s);
}

// Smoothly interpolated lattice values, 0 to 1.
inline double value_noise(double x, double y, std::uint32_t seed) {
    double const fx = std::floor(x);
    double const fy = std::floor(y);
    auto const ix = static_cast<std::int64_t>(fx);
    auto const iy = static_cast<std::int64_t>(fy);
    double const sx = smooth(0, 1, x - fx);
    double const sy = smooth(0, 1, y - fy);
    double const top = mix(lattice(ix, iy, seed), lattice(ix + 1, iy, seed), sx);
    double const bottom = mix(lattice(ix, iy + 1, seed), lattice(ix + 1, iy + 1, seed), sx);
    return mix(top, bottom, sy);
}

// Octaves of value noise, each twice the frequency and half the weight of the last, 0 to 1.
inline double fractal(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave, x *= 2, y *= 2, weight /= 2) {
        sum += weight * value_noise(x, y, seed + static_cast<std::uint32_t>(octave));
        total += weight;
    }
    return sum / total;
}

} // namespace landscape_detail

// An opaque landscape in a frame `height` pixels high, as alpha, red, green, blue: a
// sky graded toward the horizon with soft clouds, two ranges of textured hills and a grain
// of a few levels on every channel. Its shapes scale with the frame's height and every
// value comes from x, y and the height alone, so each render gives the same bytes.
inline std::array<std::uint8_t, 4> landscape_pixel(std::int64_t x, std::int64_t y,
                                                   std::int64_t height) {
    using namespace landscape_detail;
    double const unit = static_cast<double>(std::max<std::int64_t>(height, 1));
    double const px = static_cast<double>(x) / unit;
    double const py = static_cast<double>(y) / unit;

    constexpr double horizon = 0.62;
    double const sky = std::clamp(py / horizon, 0.0, 1.0);
    std::array<double, 3> colour = {mix(52, 196, sky), mix(104, 214, sky), mix(186, 236, sky)};
    double const cloud_density = fractal(px * 3.0, py * 9.0, 5, 11);
    double const cloud = smooth(0.52, 0.74, cloud_density) * (1.0 - smooth(0.3, 0.6, py));
    double const cloud_light = mix(210, 250, smooth(0.5, 0.9, cloud_density));
    for (double& channel : colour)
        channel = mix(channel, cloud_light, cloud);

    struct range {
        double base, amplitude, frequency;
        std::array<double, 3> colour;
        std::uint32_t seed;
    };
    constexpr range ranges[] = {
        {0.50, 0.12, 2.5, {92, 120, 132}, 23},
        {0.66, 0.16, 1.6, {58, 104, 44}, 37},
    };
    for (auto const& r : ranges) {
        double const ridge =
            r.base + r.amplitude * (fractal(px * r.frequency, 0.5, 4, r.seed) - 0.5);
        if (py < ridge)
            continue;
        double const texture = fractal(px * 40.0, py * 40.0, 4, r.seed + 100);
        double const shade = (0.75 + 0.5 * texture) * (1.0 - 0.35 * smooth(ridge, 1.0, py));
        for (std::size_t c = 0; c < 3; ++c)
            colour[c] = r.colour[c] * shade;
    }

    std::array<std::uint8_t, 4> out{255, 0, 0, 0};
    for (std::size_t c = 0; c < 3; ++c) {
        double const grain =
            static_cast<double>(hash(x, y, 51 + static_cast<std::uint32_t>(c)) % 7) - 3;
        out[c + 1] =
            static_cast<std::uint8_t>(std::clamp(std::lround(colour[c] + grain), 0L, 255L));
    }
    return out;
}

} // namespace standin
