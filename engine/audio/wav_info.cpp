/*
 * Reads WAV files by walking their chunks to the format and the sound data, and decodes 8-bit and
 * 16-bit samples to floats. parse() does all the header work on bytes in memory. The file readers
 * load the start of a file for it, and the sample reader then uses the offset and length it found
 * to read the sound itself. Input that does not fit gives an empty optional.
 */
#include "engine/audio/wav_info.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace engine {
namespace {
constexpr std::size_t kMaxHeaderScan = 1u << 20;  // chunks before "data" (lists, markers) are small

// Builds the little-endian value byte by byte, whatever the machine's own order: 44 AC 00 00 (hex)
// is 44100. The unsigned char casts stop bytes from 80 up from turning negative. The caller makes
// sure four bytes are there.
std::uint32_t u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Reads the header and, when the file is longer, takes the file's true size into account.
std::optional<WavInfo> parse(std::string_view b, std::uint64_t totalBytes) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    std::size_t at = 12;
    bool haveFormat = false;
    std::uint32_t byteRate = 0;
    WavInfo info;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = u32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            // The fields read below lie in the first 16 bytes of the chunk; a longer format chunk
            // is accepted and its rest skipped.
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            info.channels = u16(b, body + 2);
            info.sampleRate = static_cast<int>(u32(b, body + 4));
            byteRate = u32(b, body + 8);
            info.bitsPerSample = u16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // The format has to come before the data, and a byte rate of 0 would break the
            // division below.
            if (!haveFormat || byteRate == 0 || info.channels == 0 || info.sampleRate == 0) return std::nullopt;
            // The stated size may exceed what the file holds, so the smaller counts: 1000 bytes
            // stated at offset 44 of an 844-byte file become 800.
            const std::uint64_t available = totalBytes > body ? totalBytes - body : 0;
            info.dataBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, available));
            info.dataOffset = static_cast<std::uint32_t>(body);
            // For 16-bit stereo at 44100 Hz the byte rate is 176400, so 88200 bytes last 0.5 s.
            info.duration = static_cast<float>(static_cast<double>(info.dataBytes) / byteRate);
            return info;
        }
        // Chunks are padded to an even size.
        const std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1u);
        // The 64-bit sum cannot wrap even for the largest chunk size. Each step moves at least 8
        // bytes on, so the loop ends; a chunk of size 5 takes 8 + 5 + 1 = 14.
        if (next > b.size()) return std::nullopt;
        at = static_cast<std::size_t>(next);
    }
    return std::nullopt;
}
}  // namespace

std::optional<WavInfo> readWavInfo(std::string_view bytes) { return parse(bytes, bytes.size()); }

std::optional<WavInfo> readWavFileInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // The stream was opened at its end, so the position is the file size.
    const auto total = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    // Only the first MiB is loaded, so the data chunk has to begin within it; the true size goes
    // to parse() separately.
    std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(total, kMaxHeaderScan)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return parse(head, total);
}

std::optional<WavSamples> readWavFileSamples(const std::string& path) {
    const std::optional<WavInfo> info = readWavFileInfo(path);
    if (!info || (info->bitsPerSample != 8 && info->bitsPerSample != 16)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(info->dataOffset);
    std::string data(info->dataBytes, '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // A short read leaves fewer samples instead of a tail of zeros.
    data.resize(static_cast<std::size_t>(in.gcount()));
    WavSamples out;
    out.channels = info->channels;
    out.sampleRate = info->sampleRate;
    if (info->bitsPerSample == 16) {
        out.samples.reserve(data.size() / 2);
        // An odd last byte is dropped, as it is only half a sample.
        for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
            out.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(data, at))) / 32768.0f);
        }
    } else {
        out.samples.reserve(data.size());
        // 8-bit WAV samples are unsigned with silence at 128: 192 becomes 0.5 and 0 becomes -1.
        for (char c : data) out.samples.push_back((static_cast<float>(static_cast<unsigned char>(c)) - 128.0f) / 128.0f);
    }
    return out;
}

}  // namespace engine
