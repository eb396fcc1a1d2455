#include "report/IndexedPng.h"

#include "common/RunLength.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <queue>
#include <vector>

namespace
{
void PutU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void Chunk(QByteArray& out, const char (&type)[5], const QByteArray& data)
{
    PutU32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4).append(data);
    PutU32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start),
                              uInt(out.size() - start))));
}

// The rows as deflate's symbols before coding: a byte (0..255), or 256 + n for n (3..258)
// repeats of the byte before (a match at distance 1).
using Tokens = std::vector<quint16>;
constexpr int MatchToken = 256;
constexpr int MaxMatch = 258;

// count more of the byte just written.
void PutRepeats(Tokens& out, quint16 literal, int count)
{
    for (; count >= 3; count -= std::min(count, MaxMatch))
        out.push_back(quint16(MatchToken + std::min(count, MaxMatch)));
    for (; count > 0; --count)
        out.push_back(literal);
}

// Bytes as runs: each run's first byte, then its repeats.
void PutRuns(Tokens& out, const uchar* bytes, int size)
{
    for (int i = 0; i < size;)
    {
        const int run = RunLength::OfBytes(bytes + i, size - i);
        out.push_back(bytes[i]);
        PutRepeats(out, bytes[i], run - 1);
        i += run;
    }
}

// Each row filtered with type 2 (Up), the difference from the row above (the first against
// zeros), as tokens, and the Adler-32 of the filtered rows.
quint32 Tokenize(const QImage& image, Tokens& tokens)
{
    constexpr quint32 AdlerBase = 65521;
    const int width = image.width();
    std::vector<uchar> row(size_t(width) + 1);
    row[0] = 2;
    // A row like the one above: the filter byte and zeros.
    Tokens repeated;
    const uchar start[2] = {2, 0};
    PutRuns(repeated, start, 2);
    PutRepeats(repeated, 0, width - 1);
    quint32 a = 1;
    quint32 b = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        const uchar* pixels = image.constScanLine(y);
        const uchar* above = y > 0 ? image.constScanLine(y - 1) : nullptr;
        if (above && std::memcmp(pixels, above, size_t(width)) == 0)
        {
            tokens.insert(tokens.end(), repeated.begin(), repeated.end());
            a = (a + 2) % AdlerBase;
            b = quint32((b + (quint64(width) + 1) * a) % AdlerBase);
            continue;
        }
        if (above)
            for (int x = 0; x < width; ++x)
                row[size_t(x) + 1] = uchar(pixels[x] - above[x]);
        else
            std::memcpy(row.data() + 1, pixels, size_t(width));
        PutRuns(tokens, row.data(), width + 1);
        const uLong adler = adler32_z((uLong(b) << 16) | a, row.data(), row.size());
        a = quint32(adler & 0xffff);
        b = quint32(adler >> 16);
    }
    return (b << 16) | a;
}

// Bits in deflate's order, the first in the lowest bit of each byte.
class CBitWriter
{
public:
    explicit CBitWriter(QByteArray& out) : m_Out(out) {}
    void Put(quint32 bits, int count)
    {
        m_Bits |= quint64(bits) << m_Count;
        m_Count += count;
        while (m_Count >= 8)
        {
            m_Out.append(char(m_Bits));
            m_Bits >>= 8;
            m_Count -= 8;
        }
    }
    void Flush()
    {
        if (m_Count > 0)
            m_Out.append(char(m_Bits));
        m_Bits = 0;
        m_Count = 0;
    }

private:
    QByteArray& m_Out;
    quint64 m_Bits = 0;
    int m_Count = 0;
};

// Huffman code lengths of at most maxBits for the symbols' counts (0: unused); where the best
// code is deeper, the counts are flattened until it fits.
std::vector<int> CodeLengths(std::vector<quint64> counts, int maxBits)
{
    const int n = int(counts.size());
    std::vector<int> lengths(size_t(n), 0);
    for (;;)
    {
        using Node = std::pair<quint64, int>; // weight, node (leaves first, then inner nodes)
        std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
        for (int i = 0; i < n; ++i)
            if (counts[size_t(i)] > 0)
                queue.push({counts[size_t(i)], i});
        if (queue.size() == 1)
        {
            lengths[size_t(queue.top().second)] = 1;
            return lengths;
        }
        std::vector<int> parent(size_t(n), -1);
        while (queue.size() > 1)
        {
            const Node first = queue.top();
            queue.pop();
            const Node second = queue.top();
            queue.pop();
            const int inner = int(parent.size());
            parent.push_back(-1);
            parent[size_t(first.second)] = inner;
            parent[size_t(second.second)] = inner;
            queue.push({first.first + second.first, inner});
        }
        int deepest = 0;
        for (int i = 0; i < n; ++i)
        {
            lengths[size_t(i)] = 0;
            if (counts[size_t(i)] == 0)
                continue;
            int depth = 0;
            for (int node = i; parent[size_t(node)] >= 0; node = parent[size_t(node)])
                ++depth;
            lengths[size_t(i)] = depth;
            deepest = std::max(deepest, depth);
        }
        if (deepest <= maxBits)
            return lengths;
        for (quint64& count : counts)
            if (count > 0)
                count = (count + 1) / 2;
    }
}

// The canonical codes of the lengths, their bits reversed for CBitWriter (Huffman codes go
// highest bit first).
std::vector<quint32> Codes(const std::vector<int>& lengths)
{
    int counts[16] = {};
    for (const int length : lengths)
        ++counts[length];
    counts[0] = 0;
    quint32 next[16] = {};
    quint32 code = 0;
    for (int bits = 1; bits < 16; ++bits)
    {
        code = (code + quint32(counts[bits - 1])) << 1;
        next[bits] = code;
    }
    std::vector<quint32> codes(lengths.size(), 0);
    for (size_t i = 0; i < lengths.size(); ++i)
    {
        const int length = lengths[i];
        if (length == 0)
            continue;
        const quint32 c = next[length]++;
        quint32 reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((c >> bit) & 1u) << (length - 1 - bit);
        codes[i] = reversed;
    }
    return codes;
}

// Deflate's length codes 257..285: the first length of each and its extra bits.
constexpr int LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

const std::array<int, MaxMatch + 1>& LengthCodeOf()
{
    static const std::array<int, MaxMatch + 1> table = []
    {
        std::array<int, MaxMatch + 1> t{};
        for (int length = 3, i = 0; length <= MaxMatch; ++length)
        {
            while (i + 1 < 29 && LengthBase[i + 1] <= length)
                ++i;
            t[size_t(length)] = i;
        }
        return t;
    }();
    return table;
}

// The tokens as one deflate block with codes made for them (a zlib stream's body).
void Deflate(const Tokens& tokens, QByteArray& out)
{
    constexpr int EndOfBlock = 256;
    const auto& lengthCode = LengthCodeOf();
    std::vector<quint64> counts(286, 0);
    for (const quint16 token : tokens)
        ++counts[token < MatchToken ? token : size_t(257 + lengthCode[token - MatchToken])];
    counts[EndOfBlock] = 1;
    const std::vector<int> lengths = CodeLengths(counts, 15);
    const std::vector<quint32> codes = Codes(lengths);
    int literals = 286;
    while (literals > 257 && lengths[size_t(literals - 1)] == 0)
        --literals;
    // One distance, 1, coded 0 in one bit (a single code may be incomplete).
    std::vector<int> sequence(lengths.begin(), lengths.begin() + literals);
    sequence.push_back(1);

    // The code lengths, themselves coded, each as itself (0..15).
    std::vector<quint64> lengthCounts(19, 0);
    for (const int length : sequence)
        ++lengthCounts[size_t(length)];
    const std::vector<int> lengthLengths = CodeLengths(lengthCounts, 7);
    const std::vector<quint32> lengthCodes = Codes(lengthLengths);
    static constexpr int Order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};
    int sent = 19;
    while (sent > 4 && lengthLengths[size_t(Order[sent - 1])] == 0)
        --sent;

    CBitWriter bits(out);
    bits.Put(1, 1); // the final block
    bits.Put(2, 2); // with codes of its own
    bits.Put(quint32(literals - 257), 5);
    bits.Put(0, 5); // one distance code
    bits.Put(quint32(sent - 4), 4);
    for (int i = 0; i < sent; ++i)
        bits.Put(quint32(lengthLengths[size_t(Order[i])]), 3);
    for (const int length : sequence)
        bits.Put(lengthCodes[size_t(length)], lengthLengths[size_t(length)]);
    for (const quint16 token : tokens)
    {
        if (token < MatchToken)
        {
            bits.Put(codes[token], lengths[token]);
            continue;
        }
        const int length = token - MatchToken;
        const int i = lengthCode[size_t(length)];
        bits.Put(codes[size_t(257 + i)], lengths[size_t(257 + i)]);
        bits.Put(quint32(length - LengthBase[i]), LengthExtra[i]);
        bits.Put(0, 1); // distance 1
    }
    bits.Put(codes[EndOfBlock], lengths[EndOfBlock]);
    bits.Flush();
}
} // namespace

QByteArray CIndexedPng::Encode(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8 || image.isNull())
        return {};
    const int width = image.width();
    const int height = image.height();
    const QList<QRgb> palette = image.colorTable();
    if (palette.isEmpty() || palette.size() > 256)
        return {};

    Tokens tokens;
    tokens.reserve(size_t(height) * 8);
    const quint32 adler = Tokenize(image, tokens);
    QByteArray compressed("\x78\x01", 2); // zlib: deflate, 32K window
    compressed.reserve(qsizetype(tokens.size()) + 256);
    Deflate(tokens, compressed);
    PutU32(compressed, adler);

    QByteArray header;
    PutU32(header, quint32(width));
    PutU32(header, quint32(height));
    header.append(char(8)).append(char(3));                 // 8 bits a pixel, palette colours
    header.append(char(0)).append(char(0)).append(char(0)); // deflate, adaptive, no interlace
    QByteArray colours;
    colours.reserve(palette.size() * 3);
    for (const QRgb colour : palette)
        colours.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(png.size() + compressed.size() + colours.size() + 64);
    Chunk(png, "IHDR", header);
    Chunk(png, "PLTE", colours);
    Chunk(png, "IDAT", compressed);
    Chunk(png, "IEND", QByteArray());
    return png;
}
