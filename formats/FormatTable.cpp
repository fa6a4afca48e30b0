#include "formats/FormatTable.h"

#include <array>

namespace {

// In save-list order. The open list is the rows with an open number, in that number's order.
constexpr std::array<TFormat, 12> KFormats = {{
    {TSaveFormat::Ansi, 1, "ANSI Files (*.ans)", "*.ans", "ANSI Files (*.ans)", "*.ANS", "ans",
     ReadAnsiLine, MakeAnsiCodes},
    {TSaveFormat::Bmp, 0, "BMP Files (*.bmp)", "*.BMP", nullptr, nullptr, "bmp", nullptr, nullptr},
    {TSaveFormat::Jpeg, 0, "JPEG Files (*.jpg)", "*.JPG", nullptr, nullptr, "jpg", nullptr,
     nullptr},
    {TSaveFormat::Sansi, 2, "Sansi Files (*.san)", "*.san", "Sansi Files (*.san)", "*.san", "san",
     ReadSansiLine, MakeSansiCodes},
    {TSaveFormat::Wildcat, 3, "Wildcat (*.bbs)", "*.bbs", "WildCat (*.bbs)", "*.bbs", "bbs",
     ReadWildcatLine, MakeWildcatCodes},
    {TSaveFormat::Pipe, 4, "Pipe (*.bbs)", "*.bbs", "Pipe (*.bbs)", "*.bbs", "bbs", ReadPipeLine,
     MakePipeCodes},
    {TSaveFormat::Telegard, 5, "Telegard (*.bbs)", "*.bbs", "Telegard (*.bbs)", "*.bbs", "bbs",
     ReadTelegardLine, MakeTelegardCodes},
    {TSaveFormat::PCBoard, 6, "PCBoard (*.bbs)", "*.bbs", "PCBoard (*.bbs)", "*.bbs", "bbs",
     ReadPCBoardLine, MakePCBoardCodes},
    {TSaveFormat::Adept, 7, "Adept (*.bbs)", "*.bbs", "Adept (*.bbs)", "*.bbs", "bbs",
     ReadAdeptLine, MakeAdeptCodes},
    {TSaveFormat::Synchronet, 8, "Synchronet (*.asc)", "*.asc", "Synchronet (*.asc)", "*.asc",
     "asc", ReadSynchronetLine, MakeSynchronetCodes},
    {TSaveFormat::Nexus, 9, "Nexus (*.bbs)", "*.bbs", "Nexus (*.bbs)", "*.bbs", "bbs",
     ReadNexusLine, MakeNexusCodes},
    // Ascii files are read by the ANSI reader: plain text is an ANSI file without sequences.
    {TSaveFormat::Ascii, 10, "Ascii (*.asc)", "*.asc", "Ascii (*.asc)", "*.asc", "asc",
     ReadAnsiLine, MakeAsciiCodes},
}};

constexpr bool TableIsConsistent() {
    int open = 0;
    for (std::size_t i = 0; i < KFormats.size(); ++i) {
        const TFormat& f = KFormats[i];
        // Row i is save-list entry i + 1, so FormatOf can index.
        if (int(f.Save) != int(i) + 1) return false;
        // Open numbers rise by one in save-list order, so the open list is the rows in order.
        if (f.OpenNumber != 0 && f.OpenNumber != ++open) return false;
        // A format read back has its open filter. (That exactly the text formats have a reader
        // and writer codes is checked by the tests: comparing a function's address with null is
        // not a constant expression in an instrumented build.)
        if ((f.OpenFilter != nullptr) != (f.OpenNumber != 0)) return false;
    }
    return open == 10;
}
static_assert(TableIsConsistent());

} // namespace

const TFormat* FormatOf(TSaveFormat format) {
    const int n = int(format);
    return n >= 1 && n <= int(KFormats.size()) ? &KFormats[std::size_t(n - 1)] : nullptr;
}

const TFormat* FormatOf(TOpenEntry entry) {
    for (const TFormat& f : KFormats)
        if (f.OpenNumber != 0 && f.OpenNumber == int(entry)) return &f;
    return nullptr;
}

TLineReader ReaderForEntry(TOpenEntry entry) {
    const TFormat* f = FormatOf(entry);
    return f != nullptr ? f->Reader : nullptr;
}

TSaveFormat FormatOfEntry(TOpenEntry entry) {
    const TFormat* f = FormatOf(entry);
    return f != nullptr ? f->Save : TSaveFormat::Ansi;
}

TOpenEntry OpenEntryOfFormat(TSaveFormat format) {
    const TFormat* f = FormatOf(format);
    return TOpenEntry(f != nullptr ? f->OpenNumber : 0);
}

QList<platform::TFileFilter> OpenFilters() {
    QList<platform::TFileFilter> list;
    for (const TFormat& f : KFormats)
        if (f.OpenFilter != nullptr)
            list.append({QString::fromLatin1(f.OpenFilter), {QString::fromLatin1(f.OpenPattern)}});
    return list;
}

QList<platform::TFileFilter> SaveFilters() {
    QList<platform::TFileFilter> list;
    for (const TFormat& f : KFormats)
        list.append({QString::fromLatin1(f.SaveFilter), {QString::fromLatin1(f.SavePattern)}});
    return list;
}

QString DefaultExtension(TSaveFormat format) {
    const TFormat* f = FormatOf(format);
    return f != nullptr ? QString::fromLatin1(f->Extension) : QString();
}
