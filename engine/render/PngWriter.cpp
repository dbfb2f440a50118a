/*
 * Turns an RGBA Bitmap into a complete PNG in memory. FilterRows writes each row as a filter
 * number followed by the filtered bytes, Deflate packs them into a zlib stream, and Chunk frames
 * the header, data and end with length, type and CRC. The code and CRC tables are built once, on
 * the first call of T(), and only read afterwards. The word-sized loads and stores in MatchLength
 * and BitWriter depend on a little-endian host.
 */
#include "engine/render/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr int kWindow = 32768;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 16;

// memcpy allows any alignment. The value serves only for hashing and equality, so its byte order
// does not matter to the match search.
uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Mirrors the lowest `bits` bits: the 3-bit code 110 becomes 011.
uint32_t Reverse(uint32_t code, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i, code >>= 1) r = (r << 1) | (code & 1);
    return r;
}

// How far two byte runs agree, from their known-equal first 4 bytes up to `limit`.
int MatchLength(const uint8_t* a, const uint8_t* b, int limit) {
    int len = 4;
    // Eight bytes are compared at a time only while they fit below the limit, so neither read
    // passes it; the byte loop takes the rest.
    for (; len + 8 <= limit; len += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        // The lowest set bit of the XOR lies in the first differing byte. If that is the third
        // byte, the bit is one of 16 to 23, and dividing by 8 adds 2 to the length.
        if (x != y) return len + __builtin_ctzll(x ^ y) / 8;  // little-endian host
    }
    while (len < limit && a[len] == b[len]) ++len;
    return len;
}

// A code ready for the bit stream: the Huffman bits reversed (deflate sends them first bit
// first) followed by the extra bits.
struct Code {
    uint32_t bits = 0;
    uint8_t length = 0;
};

// Worked out ahead so that a match costs two table lookups and two Put calls. distCode is indexed
// by the distance itself, from 1 to 32768.
struct Tables {
    std::array<Code, 288> literal;          // fixed Huffman literal/length codes
    std::array<Code, kMaxMatch + 1> match;  // length 3..258: its symbol plus extra bits
    std::array<uint8_t, kWindow + 1> distCode;
    std::array<int, 30> distBase, distExtra;
    std::array<uint32_t, 256> crc;

    Tables() {
        for (int v = 0; v < 288; ++v) {
            int len;
            uint32_t code;
            // The fixed code of the deflate standard, by symbol range. The letter 'A' (65) gets
            // the 8-bit code 0x30 + 65 = 0x71, and the end-of-block symbol 256 gets seven zero
            // bits.
            if (v < 144) len = 8, code = 0x30 + v;
            else if (v < 256) len = 9, code = 0x190 + (v - 144);
            else if (v < 280) len = 7, code = v - 256;
            else len = 8, code = 0xC0 + (v - 280);
            literal[v] = {Reverse(code, len), uint8_t(len)};
        }
        static constexpr int kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int s = 0; s < 29; ++s) {
            // Length 258 has a symbol of its own without extra bits, so the symbol starting at 227
            // stops at 257.
            const int end = s == 28 ? 259 : kLenBase[s + 1];
            for (int len = kLenBase[s]; len < end && len <= kMaxMatch; ++len) {
                const Code sym = literal[257 + s];
                // Length 20 falls in the group starting at 19: symbol 269, a 7-bit code with 2
                // extra bits. The extra value 1 goes above the code, 9 bits in all.
                match[len] = {sym.bits | (uint32_t(len - kLenBase[s]) << sym.length),
                              uint8_t(sym.length + kLenExtra[s])};
            }
        }
        int base = 1;
        for (int c = 0; c < 30; ++c) {
            distBase[c] = base;
            // Codes 0 to 3 stand for the distances 1 to 4; after that every second code adds one
            // extra bit. Code 4 covers 5 and 6, code 5 covers 7 and 8, and code 29 ends at 32768.
            distExtra[c] = c < 4 ? 0 : (c - 2) / 2;
            for (int d = base; d < base + (1 << distExtra[c]) && d <= kWindow; ++d) distCode[d] = uint8_t(c);
            base += 1 << distExtra[c];
        }
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // One CRC-32 table entry is the effect of shifting eight bits through the reflected
            // polynomial, so Chunk can advance a whole byte per lookup.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            crc[n] = c;
        }
    }
};

const Tables& T() {
    static const Tables t;
    return t;
}

// Bits are packed from the least significant end, as deflate wants.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : _out(out) {}
    // Fewer than 32 bits wait between calls, so up to 32 more fit in the 64-bit accumulator. No
    // bit at or above `length` may be set, or it would spoil what follows. Put(1, 1) then Put(1,
    // 2) leaves the bits 011.
    void Put(uint32_t bits, int length) {
        _acc |= uint64_t(bits) << _count;
        _count += length;
        if (_count >= 32) {
            const uint32_t word = uint32_t(_acc);
            const size_t at = _out.size();
            _out.resize(at + 4);
            std::memcpy(_out.data() + at, &word, 4);  // little-endian host
            _acc >>= 32;
            _count -= 32;
        }
    }
    // The last byte is filled up with zero bits. With 10 bits waiting, two bytes go out and the
    // count drops to -6, which is why it is reset.
    void Flush() {
        while (_count > 0) {
            _out.push_back(uint8_t(_acc));
            _acc >>= 8;
            _count -= 8;
        }
        _count = 0;
        _acc = 0;
    }

private:
    std::vector<uint8_t>& _out;
    uint64_t _acc = 0;
    int _count = 0;
};

// A zlib stream of one fixed-Huffman block; each match is the last position with the same 4 bytes.
void Deflate(const std::vector<uint8_t>& raw, std::vector<uint8_t>& out) {
    const Tables& t = T();
    out.push_back(0x78);  // deflate, 32 KB window
    out.push_back(0x01);  // fastest level; header checksum makes 0x7801 divisible by 31
    BitWriter bits(out);
    bits.Put(1, 1);  // final block
    bits.Put(1, 2);  // fixed Huffman codes
    const uint8_t* data = raw.data();
    const int n = static_cast<int>(raw.size());
    // For each hash, the last position seen with it, or -1 when there is none yet.
    std::vector<int32_t> head(size_t(1) << kHashBits, -1);
    int i = 0;
    while (i + 4 <= n) {
        const uint32_t v = Load32(data + i);
        // The multiplication wraps at 32 bits and its top 16 bits, the best mixed ones, pick the
        // slot.
        const uint32_t h = (v * 2654435761u) >> (32 - kHashBits);
        const int cand = head[h];
        head[h] = i;
        // Different bytes can share a slot, so the four bytes are compared again, and the distance
        // must lie within the window.
        if (cand >= 0 && i - cand <= kWindow && Load32(data + cand) == v) {
            // The two runs may overlap, since a decoder copies byte by byte: eight equal bytes
            // become one literal and a match of length 7 at distance 1. Positions inside a match
            // are not entered in head, which saves time at some cost in size.
            const int len = MatchLength(data + cand, data + i, std::min(kMaxMatch, n - i));
            const Code& m = t.match[len];
            bits.Put(m.bits, m.length);
            const int dist = i - cand, code = t.distCode[dist];
            // Distance codes are plain 5-bit numbers, reversed like the others, with the extra
            // bits above. Distance 8 is code 5 with extra bit 1, 6 bits in all.
            bits.Put(Reverse(uint32_t(code), 5) | (uint32_t(dist - t.distBase[code]) << 5), 5 + t.distExtra[code]);
            i += len;
        } else {
            const Code& lit = t.literal[data[i]];
            bits.Put(lit.bits, lit.length);
            ++i;
        }
    }
    // Fewer than four bytes remain, too few to hash, so they go out as literals.
    for (; i < n; ++i) bits.Put(t.literal[data[i]].bits, t.literal[data[i]].length);
    bits.Put(t.literal[256].bits, t.literal[256].length);
    // The checksum starts on a byte boundary, so the bits must be flushed before it is appended.
    bits.Flush();
    uint32_t a = 1, b = 0;
    for (int at = 0; at < n;) {
        const int end = std::min(n, at + 5552);  // largest run before the sums can overflow
        for (; at < end; ++at) {
            a += data[at];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    // Adler-32 covers the uncompressed bytes and is stored high byte first, unlike the bit stream.
    const uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(adler >> s));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    Put32(out, uint32_t(size));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uint32_t c = 0xFFFFFFFFu;
    const auto& table = T().crc;
    for (size_t k = start; k < out.size(); ++k) c = table[(c ^ out[k]) & 0xFF] ^ (c >> 8);
    Put32(out, c ^ 0xFFFFFFFFu);
}

// Each row gets the filter whose output has the smallest sum of magnitudes (a common cheap
// estimate of what compresses best): None, Sub or Up.
std::vector<uint8_t> FilterRows(const Bitmap& image) {
    const size_t stride = size_t(image.width) * 4;
    std::vector<uint8_t> raw((stride + 1) * image.height);
    std::vector<uint8_t> sub(stride), up(stride);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels.data() + stride * y;
        const uint8_t* prev = y > 0 ? row - stride : nullptr;
        unsigned long sumNone = 0, sumSub = 0, sumUp = 0;
        for (size_t x = 0; x < stride; ++x) {
            // Sub takes the difference to the same channel of the pixel to the left, modulo 256:
            // 10 after 12 gives 254, which the sum below reads as -2 and counts as 2.
            sub[x] = uint8_t(row[x] - (x >= 4 ? row[x - 4] : 0));
            up[x] = uint8_t(row[x] - (prev ? prev[x] : 0));
            sumNone += std::abs(int(int8_t(row[x])));
            sumSub += std::abs(int(int8_t(sub[x])));
            sumUp += std::abs(int(int8_t(up[x])));
        }
        uint8_t* dst = raw.data() + (stride + 1) * y;
        const uint8_t* chosen = row;
        dst[0] = 0;
        // On a tie None wins over both others, and Sub wins over Up. The first byte tells the
        // decoder which filter to undo: 0, 1 or 2.
        if (sumSub < sumNone && sumSub <= sumUp) chosen = sub.data(), dst[0] = 1;
        else if (sumUp < sumNone) chosen = up.data(), dst[0] = 2;
        std::memcpy(dst + 1, chosen, stride);
    }
    return raw;
}

}  // namespace

std::vector<uint8_t> WritePngFast(const Bitmap& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * image.height * 4)
        return {};
    const std::vector<uint8_t> raw = FilterRows(image);
    std::vector<uint8_t> zdata;
    zdata.reserve(raw.size() / 4 + 1024);
    Deflate(raw, zdata);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.reserve(zdata.size() + 64);
    uint8_t ihdr[13];
    for (int k = 0; k < 4; ++k) {
        // PNG stores numbers high byte first: a width of 300 becomes 0, 0, 1, 44.
        ihdr[k] = uint8_t(uint32_t(image.width) >> (24 - 8 * k));
        ihdr[4 + k] = uint8_t(uint32_t(image.height) >> (24 - 8 * k));
    }
    ihdr[8] = 8;   // bits per channel
    ihdr[9] = 6;   // RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // not interlaced
    Chunk(out, "IHDR", ihdr, sizeof ihdr);
    // A chunk's length must stay below 2^31, so a longer stream is split; decoders join
    // consecutive IDAT chunks.
    constexpr size_t kMaxChunk = size_t(1) << 30;
    for (size_t at = 0; at < zdata.size(); at += kMaxChunk)
        Chunk(out, "IDAT", zdata.data() + at, std::min(kMaxChunk, zdata.size() - at));
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace engine
