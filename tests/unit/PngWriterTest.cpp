// The screenshot writer: the file reads back as the picture given. The
// reader here knows only what a PNG of stored deflate blocks holds, and
// checks every length, checksum and header field on the way.
#include "tests/support/PngWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

struct TDecoded {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // 0x00RRGGBB
};

std::uint32_t BigEndian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Bit by bit, unlike the writer's table.
std::uint32_t BitwiseCrc32(const unsigned char* data, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

// Adds a failure and returns nothing when the bytes are not a well-formed
// 8-bit RGB PNG of stored blocks.
std::optional<TDecoded> Decode(const std::vector<unsigned char>& png) {
    const std::vector<unsigned char> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return std::nullopt;
    }
    TDecoded picture;
    std::vector<unsigned char> z;
    std::vector<std::string> order;
    std::size_t at = 8;
    while (at < png.size()) {
        if (at + 12 > png.size()) {
            ADD_FAILURE() << "chunk cut short at " << at;
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian(png, at);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk longer than the file at " << at;
            return std::nullopt;
        }
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint32_t crc = BigEndian(png, at + 8 + length);
        EXPECT_EQ(crc, BitwiseCrc32(png.data() + at + 4, length + 4)) << type;
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR") {
            EXPECT_EQ(length, 13u);
            std::vector<unsigned char> header(data, data + 13);
            picture.Width = static_cast<int>(BigEndian(header, 0));
            picture.Height = static_cast<int>(BigEndian(header, 4));
            EXPECT_EQ(header[8], 8) << "bit depth";
            EXPECT_EQ(header[9], 2) << "colour type RGB";
            EXPECT_EQ(header[10], 0) << "compression";
            EXPECT_EQ(header[11], 0) << "filter method";
            EXPECT_EQ(header[12], 0) << "interlace";
        } else if (type == "IDAT") {
            z.insert(z.end(), data, data + length);
        } else if (type == "IEND") {
            EXPECT_EQ(length, 0u);
            EXPECT_EQ(crc, 0xAE426082u); // every PNG's IEND
        }
        order.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    if (order.size() < 3 || order.front() != "IHDR" || order.back() != "IEND") {
        ADD_FAILURE() << "chunks out of order";
        return std::nullopt;
    }

    // zlib: deflate with a 32 K window, no dictionary, header check.
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || (z[1] & 0x20) != 0 || ((z[0] << 8) | z[1]) % 31) {
        ADD_FAILURE() << "bad zlib header";
        return std::nullopt;
    }
    std::vector<unsigned char> raw;
    std::size_t in = 2;
    for (bool last = false; !last;) {
        if (in + 5 > z.size()) {
            ADD_FAILURE() << "deflate stream cut short";
            return std::nullopt;
        }
        last = (z[in] & 1) != 0;
        if ((z[in] >> 1) != 0) {
            ADD_FAILURE() << "not a stored block";
            return std::nullopt;
        }
        const unsigned length = z[in + 1] | (z[in + 2] << 8);
        const unsigned complement = z[in + 3] | (z[in + 4] << 8);
        if ((length ^ 0xFFFFu) != complement || in + 5 + length > z.size()) {
            ADD_FAILURE() << "bad stored block length";
            return std::nullopt;
        }
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(in + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(in + 5 + length));
        in += 5 + length;
    }
    if (in + 4 != z.size()) {
        ADD_FAILURE() << "no Adler-32 after the last block";
        return std::nullopt;
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(BigEndian(z, in), (b << 16) | a) << "Adler-32";

    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 3 + 1;
    if (raw.size() != stride * static_cast<std::size_t>(picture.Height)) {
        ADD_FAILURE() << "image data is " << raw.size() << " bytes";
        return std::nullopt;
    }
    for (int y = 0; y < picture.Height; ++y) {
        const unsigned char* row = raw.data() + stride * y;
        EXPECT_EQ(row[0], 0) << "row " << y << " filter";
        for (int x = 0; x < picture.Width; ++x) {
            const unsigned char* rgb = row + 1 + 3 * x;
            picture.Pixels.push_back((std::uint32_t{rgb[0]} << 16) | (rgb[1] << 8) | rgb[2]);
        }
    }
    return picture;
}

std::vector<std::uint32_t> Pattern(int width, int height, std::uint32_t alpha) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(alpha | (static_cast<std::uint32_t>(x * 7 % 256) << 16) |
                             (static_cast<std::uint32_t>(y * 13 % 256) << 8) |
                             static_cast<std::uint32_t>((x + y) % 256));
        }
    }
    return pixels;
}

struct TPictureCase {
    const char* Name;
    int Width;
    int Height;
    std::uint32_t Alpha; // ignored by the writer
};

// 200 x 120 needs more than one stored block (65,535 bytes each).
const TPictureCase kPictures[] = {
    {"one pixel", 1, 1, 0},
    {"a few rows", 3, 2, 0xFF000000u},
    {"wider than tall", 17, 4, 0x80000000u},
    {"several blocks", 200, 120, 0},
};

TEST(PngWriterTest, ReadsBackAsThePictureGiven) {
    for (const TPictureCase& c : kPictures) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::uint32_t> pixels = Pattern(c.Width, c.Height, c.Alpha);
        std::optional<TDecoded> decoded = Decode(EncodePng(c.Width, c.Height, pixels));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Width, c.Width);
        EXPECT_EQ(decoded->Height, c.Height);
        std::vector<std::uint32_t> opaque = pixels;
        for (std::uint32_t& pixel : opaque) {
            pixel &= 0x00FFFFFFu;
        }
        EXPECT_EQ(decoded->Pixels, opaque);
    }
}

TEST(PngWriterTest, WritesTheEncodedBytesToAUtf8Path) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("numora-png-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    const std::u8string folderName = folder.u8string();
    const std::string path =
        std::string(folderName.begin(), folderName.end()) + "/B\xC3\xA4ume.png"; // "Bäume"
    const std::vector<std::uint32_t> pixels = Pattern(5, 3, 0);

    ASSERT_TRUE(WritePng(path, 5, 3, pixels));
    std::vector<unsigned char> written;
    {
        std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                           std::ios::binary);
        ASSERT_TRUE(file) << "no file under the UTF-8 name";
        written.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(written, EncodePng(5, 3, pixels));
    // The one file in the folder has the name as written, not its bytes
    // read in some other code page.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    EXPECT_EQ(names, std::vector<std::string>{"B\xC3\xA4ume.png"});

    EXPECT_FALSE(WritePng(path, 4, 3, pixels)) << "pixels that do not match the size";
    EXPECT_FALSE(WritePng((folder / "missing" / "x.png").string(), 5, 3, pixels));
    std::filesystem::remove_all(folder);
}

} // namespace
