/*
 * Draws a clip into an RGB buffer column by column and saves it as a PNG. Each column stands for a
 * slice of the samples: its lowest and highest values become a vertical bar in the waveform, and a
 * Fourier transform centred on the slice gives the colours of the spectrogram column.
 */
#include "tools/sfxgen/clip_picture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

#include "tools/sfxgen/dsp.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sfxgen {
namespace {

constexpr int kFft = 512;
constexpr int kWaveHeight = 96;
constexpr int kSpectrumHeight = kFft / 2;

// Transforms in place without scaling. The length must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, as the in-place passes below need: of 8 elements,
    // index 1 (001) trades with 4 (100). The test i < j swaps each pair once, not back again.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges neighbouring transforms of half the length into one of length len, doubling until the
    // whole array is covered.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> z = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * z;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                z *= w;
            }
        }
    }
}

}  // namespace

void writeClipPicture(const PcmClip& clip, const std::string& path) {
    const std::size_t n = clip.samples.size();
    // One column per 64 samples within limits: 44100 samples give 689 columns.
    const int width = static_cast<int>(std::clamp<std::size_t>(n / 64, 64, 1600));
    const int height = kWaveHeight + kSpectrumHeight;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 3), 0);
    auto set = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        const std::size_t at = static_cast<std::size_t>((y * width + x) * 3);
        pixels[at] = r;
        pixels[at + 1] = g;
        pixels[at + 2] = b;
    };

    for (int x = 0; x < width; ++x) {
        const std::size_t from = n * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
        // A slice spans at least one sample, so a clip with fewer samples than columns repeats
        // some of them.
        const std::size_t to = std::max(from + 1, n * static_cast<std::size_t>(x + 1) / static_cast<std::size_t>(width));
        // Both start at 0, so the bar always reaches the middle line.
        int low = 0;
        int high = 0;
        for (std::size_t i = from; i < std::min(to, n); ++i) {
            low = std::min<int>(low, clip.samples[i]);
            high = std::max<int>(high, clip.samples[i]);
        }
        const int mid = kWaveHeight / 2;
        // Scales full amplitude to half the height: a high of 16384 lies 24 pixels above the
        // middle at 48. Rows grow downwards, hence the minus.
        const int top = mid - high * mid / 32768;
        const int bottom = mid - low * mid / 32768;
        for (int y = std::max(0, top); y <= std::min(kWaveHeight - 1, bottom); ++y) set(x, y, 90, 220, 120);
        set(x, mid, 60, 60, 60);

        std::vector<std::complex<double>> frame(kFft);
        const std::size_t centre = (from + to) / 2;
        for (int k = 0; k < kFft; ++k) {
            const long at = static_cast<long>(centre) - kFft / 2 + k;
            // Positions before the start or past the end count as silence, which lets frames at
            // the edges keep their full length.
            const double sample = (at >= 0 && static_cast<std::size_t>(at) < n) ? clip.samples[static_cast<std::size_t>(at)] / 32768.0 : 0.0;
            // The Hann window fades the frame to zero at both ends, so that cutting it out does
            // not smear energy across the bins.
            const double hann = 0.5 - 0.5 * std::cos(2.0 * kPi * k / (kFft - 1));
            frame[static_cast<std::size_t>(k)] = sample * hann;
        }
        fft(frame);
        // The input is real, so the upper half of the bins mirrors the lower and is not drawn.
        for (int bin = 0; bin < kSpectrumHeight; ++bin) {
            // The small addend avoids the logarithm of zero. As the transform is unscaled, these
            // decibels are not relative to full scale.
            const double db = 20.0 * std::log10(std::abs(frame[static_cast<std::size_t>(bin)]) + 1e-9);
            const double level = std::clamp((db + 60.0) / 80.0, 0.0, 1.0);  // -60 dB .. +20 dB
            const auto v = static_cast<unsigned char>(level * 255.0);
            set(x, height - 1 - bin, v, static_cast<unsigned char>(v * 0.8), static_cast<unsigned char>(255 - v / 2) * (v > 0));
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3))
        throw std::runtime_error(path + ": cannot write");
}

}  // namespace sfxgen
