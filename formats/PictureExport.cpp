#include "formats/PictureExport.h"

#include "console/Cp437Font.h"
#include "platform/Application.h"
#include "platform/SafeFile.h"
#include "platform/SysUtils.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

[[noreturn]] void CannotCreate(const QString& path) {
    throw platform::EFCreateError(
        platform::FormatMessage("Cannot create file %s", path.toStdString()));
}

[[noreturn]] void WriteFailed(int error) {
    throw platform::EInOutError(std::strerror(error), error);
}

void WriteWhole(const QString& path, std::string_view bytes) {
    platform::TSafeFile file;
    if (!file.Create(path)) CannotCreate(path);
    if (!file.Write(bytes) || !file.Commit()) WriteFailed(file.Error());
}

void Put16(std::string& out, unsigned v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The palette entry of a pixel; the screen holds only palette colours, anything else takes
// the nearest one.
class TPaletteIndex {
public:
    int operator()(QRgb pixel) {
        pixel &= 0xFFFFFF;
        if (pixel == FLast) return FLastIndex;
        int best = 0;
        int bestDistance = INT32_MAX;
        for (int i = 0; i < 16; ++i) {
            const QRgb c = ConsolePalette[i];
            const int dr = qRed(c) - qRed(pixel);
            const int dg = qGreen(c) - qGreen(pixel);
            const int db = qBlue(c) - qBlue(pixel);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
                if (distance == 0) break;
            }
        }
        FLast = pixel;
        FLastIndex = best;
        return best;
    }

private:
    QRgb FLast = 0xFFFFFFFF;
    int FLastIndex = 0;
};

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

// Compresses into memory; false when libjpeg gave up. Holds nothing with a destructor between
// the jump point and libjpeg, as longjmp requires.
bool CompressJpeg(const QImage& picture, int quality, std::vector<JSAMPLE>& rowBuffer,
                  unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct info;
    TJpegError error;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegFail;
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const auto* pixels =
            reinterpret_cast<const QRgb*>(picture.constScanLine(int(info.next_scanline)));
        JSAMPLE* p = rowBuffer.data();
        for (int x = 0; x < picture.width(); ++x) {
            *p++ = JSAMPLE(qRed(pixels[x]));
            *p++ = JSAMPLE(qGreen(pixels[x]));
            *p++ = JSAMPLE(qBlue(pixels[x]));
        }
        JSAMPROW row = rowBuffer.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QImage ScreenPicture(const TMConsole& con) {
    const QRect view(0, 0, con.Columns() * KCellWidth, con.FDispLines * KCellHeight);
    QImage picture = con.Surface().copy(view);
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    return picture;
}

namespace {

// The file and bitmap headers and the 16-colour palette of a width by height, 4-bit,
// bottom-up bitmap; `stride` is the length of a pixel row in the file.
std::string BmpHeaders(unsigned width, unsigned height, unsigned stride) {
    const unsigned headers = 14 + 40 + 16 * 4;
    const unsigned imageSize = stride * height;
    std::string out;
    out.reserve(headers + imageSize);
    out += "BM";
    Put32(out, headers + imageSize);
    Put32(out, 0);
    Put32(out, headers);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height); // positive: rows bottom-up
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0); // no compression
    Put32(out, imageSize);
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 16);
    Put32(out, 16);
    for (const QRgb c : ConsolePalette) {
        out.push_back(char(qBlue(c)));
        out.push_back(char(qGreen(c)));
        out.push_back(char(qRed(c)));
        out.push_back(0);
    }
    return out;
}

unsigned BmpStride(unsigned width) {
    return (width * 4 + 31) / 32 * 4;
}

} // namespace

void SaveBmp(const QImage& picture, const QString& path) {
    const unsigned width = unsigned(picture.width());
    const unsigned height = unsigned(picture.height());
    const unsigned stride = BmpStride(width);
    std::string out = BmpHeaders(width, height, stride);
    TPaletteIndex index;
    std::string row(stride, '\0');
    for (int y = int(height) - 1; y >= 0; --y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        std::fill(row.begin(), row.end(), '\0');
        for (unsigned x = 0; x < width; ++x) {
            const int i = index(pixels[x]);
            row[x / 2] = char(std::uint8_t(row[x / 2]) | (x % 2 == 0 ? i << 4 : i));
        }
        out += row;
    }
    WriteWhole(path, out);
}

void SaveScreenBmp(const TMConsole& con, const QString& path) {
    const int columns = con.Columns();
    const int shown = con.FDispLines;
    // A view reaching past the buffer shows rows no cell paints; only the picture knows them.
    if (columns < 1 || shown < 1 || con.FTopLine < 1 || con.FTopLine + shown - 1 > KMaxLines) {
        SaveBmp(ScreenPicture(con), path);
        return;
    }
    const unsigned width = unsigned(columns * KCellWidth);
    const unsigned height = unsigned(shown * KCellHeight);
    const unsigned stride = BmpStride(width);
    std::string out = BmpHeaders(width, height, stride);
    out.resize(out.size() + std::size_t(stride) * height, '\0');
    auto* bits = reinterpret_cast<std::uint8_t*>(out.data()) + (out.size() - stride * height);

    // A cell's 8 pixels in a glyph row are 4 bytes of two pixels each. Per cell, the byte for
    // each of the four ways two neighbouring glyph bits can be set; a glyph row is then four
    // look-ups. The indices are those the console paints with: the foreground number, and
    // the background's low three bits.
    std::uint8_t pairs[KMaxColumns][4];
    for (int r = 0; r < shown; ++r) {
        const TScreenCell* cells = con.FBuffer[con.FTopLine + r].Cells + 1;
        for (int c = 0; c < columns; ++c) {
            const std::uint8_t fore = cells[c].Attr & 15;
            const std::uint8_t back = (cells[c].Attr >> 4) & 7;
            pairs[c][0] = std::uint8_t(back << 4 | back);
            pairs[c][1] = std::uint8_t(back << 4 | fore);
            pairs[c][2] = std::uint8_t(fore << 4 | back);
            pairs[c][3] = std::uint8_t(fore << 4 | fore);
        }
        for (int g = 0; g < KCellHeight; ++g) {
            // Bottom-up: the screen's top pixel row is the file's last.
            std::uint8_t* p =
                bits + std::size_t(height - 1 - unsigned(r * KCellHeight + g)) * stride;
            for (int c = 0; c < columns; ++c, p += 4) {
                const std::uint8_t glyph = Cp437Font[cells[c].Ch][g];
                p[0] = pairs[c][glyph >> 6];
                p[1] = pairs[c][(glyph >> 4) & 3];
                p[2] = pairs[c][(glyph >> 2) & 3];
                p[3] = pairs[c][glyph & 3];
            }
        }
    }
    WriteWhole(path, out);
}

void SaveJpeg(const QImage& picture, const QString& path, int quality) {
    std::vector<JSAMPLE> rowBuffer(std::size_t(picture.width()) * 3);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    const bool ok = CompressJpeg(picture, quality, rowBuffer, &bytes, &size);
    const std::string jpeg = ok ? std::string(reinterpret_cast<const char*>(bytes), size) : "";
    std::free(bytes);
    if (!ok) WriteFailed(EIO);
    WriteWhole(path, jpeg);
}

int JpegQualityFromText(const QString& text) {
    constexpr int KDefault = 75;
    const std::string s = text.toStdString();
    // Decimal only: the lenient conversion would also take "$50" or "0x50".
    if (s.find_first_not_of(" \t+-0123456789") != std::string::npos) return KDefault;
    const int quality = platform::StrToIntDef(s, KDefault);
    return quality < 1 ? 1 : quality > 100 ? 100 : quality;
}

int AskJpegQuality() {
    QString answer = QStringLiteral("75");
    if (!platform::InputQuery(QStringLiteral("Enter JPEG Quality"),
                              QStringLiteral("Enter JPEG Quality (1..100%)"), answer))
        answer = QStringLiteral("75");
    return JpegQualityFromText(answer);
}
