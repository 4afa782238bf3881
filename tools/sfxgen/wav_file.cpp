/*
 * Converts between 16-bit mono clips and the bytes of a WAV file, and moves such bytes to and from
 * disk. Encoder and decoder share one fixed 44-byte layout, so a field changed in one must be
 * changed in the other. Malformed content yields an empty optional, while file errors throw.
 */
#include "tools/sfxgen/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sfxgen {
namespace {

// 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
constexpr std::size_t kHeaderSize = 44;

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Shifting writes the low byte first whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    // Widened before shifting, since a high byte of 128 or more moved up by 24 would not fit a
    // signed int. The caller guarantees four bytes from at.
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
           static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}

std::uint16_t get16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | in[at + 1] << 8);
}

bool tagAt(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
    return std::memcmp(in.data() + at, tag, 4) == 0;
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const PcmClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate) * 2);
    put16(out, 2);   // block align
    put16(out, 16);  // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF.
    for (const std::int16_t sample : clip.samples) put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

std::optional<PcmClip> decodeWav(const std::vector<std::uint8_t>& bytes) {
    // Must stay first: the fixed offsets read below all lie within these 44 bytes.
    if (bytes.size() < kHeaderSize) return std::nullopt;
    if (!tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE") || !tagAt(bytes, 12, "fmt ") ||
        !tagAt(bytes, 36, "data"))
        return std::nullopt;
    if (get32(bytes, 4) != bytes.size() - 8 || get32(bytes, 16) != 16) return std::nullopt;
    const auto format = get16(bytes, 20);
    const auto channels = get16(bytes, 22);
    const auto rate = get32(bytes, 24);
    const auto byteRate = get32(bytes, 28);
    const auto blockAlign = get16(bytes, 32);
    const auto bits = get16(bytes, 34);
    const auto dataBytes = get32(bytes, 40);
    if (format != 1 || channels != 1 || bits != 16 || blockAlign != 2 || rate == 0 || byteRate != rate * 2)
        return std::nullopt;
    // Samples must fill the rest of the file exactly, so extra chunks after them are refused, as
    // is half a sample.
    if (dataBytes != bytes.size() - kHeaderSize || dataBytes % 2 != 0) return std::nullopt;

    PcmClip clip;
    clip.sampleRate = static_cast<int>(rate);
    clip.samples.resize(dataBytes / 2);
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<std::int16_t>(get16(bytes, kHeaderSize + 2 * i));
    return clip;
}

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, because writing to an unopened stream leaves it failed.
    if (!out) throw std::runtime_error(path + ": cannot write");
}

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    // An empty file gives an empty vector, which decodeWav rejects by its size.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sfxgen
