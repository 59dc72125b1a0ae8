// The catalogue of a history folder and its cache file.
#include "uHvhList2.h"

#include "TarqDates.h"
#include "TarqNumbers.h"
#include "hvhfile.h"
#include "uStateAbbrev.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace {

// Keeps the sorted, filtered list of the history files in one folder. Loading reads the cache
// file, checks its entries against a folder scan, copies them into a display list with extra
// listings for sharing locations, and records which positions are visible together with a name
// index. Each stage reads what the one before it left, so a changed catalogue needs
// BuildDisplayList and then ApplyFilter before the numbered access methods agree with it. The
// destructor writes back the catalogue alone, without the extra listings.
tHvhListFavoritesFactory& favoritesFactory() {
    static tHvhListFavoritesFactory factory;
    return factory;
}

// The bytes of a string[n] field, for ordinal comparison as the file holds it.
QByteArrayView fieldBytes(const tHvhListEntry& e, int off, int maxLen) {
    // A length byte beyond the field is cut to the field: 200 in a 30-character field gives 30
    // bytes, so the view does not run into the next field.
    const int len = std::min<int>(e[off], maxLen);
    return QByteArrayView(reinterpret_cast<const char*>(e.bytes.data() + off + 1), len);
}

int compareField(const tHvhListEntry& a, const tHvhListEntry& b, int off, int maxLen) {
    const QByteArrayView x = fieldBytes(a, off, maxLen);
    const QByteArrayView y = fieldBytes(b, off, maxLen);
    const int common = int(std::min(x.size(), y.size()));
    // memcmp compares unsigned bytes, so characters from 128 up sort after plain ASCII. With no
    // common bytes the lengths alone decide.
    const int c = common > 0 ? std::memcmp(x.data(), y.data(), std::size_t(common)) : 0;
    if (c != 0) return c;
    // With equal beginnings the shorter text comes first. Callers may use only the sign of the
    // result.
    return int(x.size()) - int(y.size());
}

// USA before international, then location name, bet size, highest number, bonus count and game name;
// the file name settles ties so that the order never depends on the folder scan.
bool entryLess(const tHvhListEntry& a, const tHvhListEntry& b) {
    if (a[hfloff::International] != b[hfloff::International])
        return a[hfloff::International] < b[hfloff::International];
    if (int c = compareField(a, b, hfloff::StateName, hfllen::StateName)) return c < 0;
    // These three are single bytes and compare as numbers, smaller first.
    for (int off : {hfloff::BetSize, hfloff::Highest, hfloff::BonusCount}) {
        if (a[off] != b[off]) return a[off] < b[off];
    }
    if (int c = compareField(a, b, hfloff::GameName, hfllen::GameName)) return c < 0;
    if (int c = compareField(a, b, hfloff::FileName, hfllen::FileName)) return c < 0;
    // Reached when one file is listed twice under the same location name; the primary listing (1)
    // then precedes the extra one (2).
    return a[hfloff::Sharing] < b[hfloff::Sharing];
}

void sortEntries(std::vector<tHvhListEntry>& list) {
    // The comparison leaves out fields such as the file date, so entries can tie; the stable sort
    // keeps those in their earlier order.
    std::stable_sort(list.begin(), list.end(), entryLess);
}

// 1 when "keno" starts at the 4th character of the lower-case name, or, without "keno", when the name has
// at least 4 characters and its 3rd is not a digit.
bool isInternational(const QString& lowerName) {
    const int keno = int(lowerName.indexOf(QLatin1String("keno")));
    // "auskeno" has it at index 3 and counts as international; "nykeno" has it at index 2 and does
    // not.
    if (keno >= 0) return keno == 3;
    // The size test comes first because at(2) needs a third character. "ger649" is international,
    // "pa0640" is not.
    return lowerName.size() >= 4 && !lowerName.at(2).isDigit();
}

// Every text field's length fits the field and the entry names a file.
bool wellFormed(const tHvhListEntry& e) {
    // Only the length bytes are tested; the characters and the numeric fields are taken as they
    // stand.
    return e[hfloff::StateCode] <= hfllen::StateCode && e[hfloff::StateName] <= hfllen::StateName &&
           e[hfloff::FileName] >= 1 && e[hfloff::FileName] <= hfllen::FileName &&
           e[hfloff::GameName] <= hfllen::GameName;
}

// Writes the low byte first whatever the machine's byte order: 0x001BCE6C is stored as 6C CE 1B
// 00. The array must already reach off + 3.
void putDword(QByteArray& bytes, int off, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        bytes[off + k] = char(std::uint8_t(v >> (8 * k)));
}

std::uint32_t getDword(const QByteArray& bytes, int off) {
    std::uint32_t v = 0;
    // The inner cast to an unsigned byte matters where char is signed: without it a byte such as
    // 0xCE would extend its sign over the higher bytes.
    for (int k = 0; k < 4; ++k)
        v |= std::uint32_t(std::uint8_t(bytes[off + k])) << (8 * k);
    return v;
}

} // namespace

// ---- Entries ------------------------------------------------------------------------------------------

void tHvhListEntry::setWord(int off, std::uint16_t v) {
    // Low byte first, the order in which LastDay() puts the two bytes together again.
    bytes[std::size_t(off)] = std::uint8_t(v);
    bytes[std::size_t(off) + 1] = std::uint8_t(v >> 8);
}

void tHvhListEntry::setDword(int off, std::uint32_t v) {
    // The low word goes first, so the four bytes lie in the order that dword() reads.
    setWord(off, std::uint16_t(v));
    setWord(off + 2, std::uint16_t(v >> 16));
}

std::uint32_t tHvhListEntry::dword(int off) const {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= std::uint32_t(bytes[std::size_t(off + k)]) << (8 * k);
    return v;
}

QString tHvhListEntry::text(int off, int maxLen) const {
    const QByteArrayView raw = fieldBytes(*this, off, maxLen);
    return FromWindows1252(raw.toByteArray());
}

void tHvhListEntry::setText(int off, int maxLen, const QString& value) {
    // The first cut limits the characters, the second the converted bytes, so the copy below fits
    // the field even if the conversion gives more bytes than characters.
    const QByteArray raw = ToWindows1252(value.left(maxLen)).left(maxLen);
    // Clears the whole field first; otherwise a shorter text would leave the tail of the old one
    // behind, and SaveCache would write it out.
    std::memset(bytes.data() + off + 1, 0, std::size_t(maxLen));
    std::memcpy(bytes.data() + off + 1, raw.constData(), std::size_t(raw.size()));
    bytes[std::size_t(off)] = std::uint8_t(raw.size());
}

void SetHvhListFavoritesFactory(tHvhListFavoritesFactory factory) {
    // The factory is called in the THvhList2 constructor, so lists that already exist keep the
    // favourites they have.
    favoritesFactory() = std::move(factory);
}

// ---- Location keys ------------------------------------------------------------------------------------

QString FileKeyOf(const QString& fileName) {
    const QString name = fileName.toLower();
    const int keno = int(name.indexOf(QLatin1String("keno")));
    // "nykeno" gives "ny"; a name that begins with "keno" gives an empty key.
    if (keno >= 0) return name.left(keno);
    if (name.size() < 3) return name;
    // "pa0640" gives "pa" and "ger649" gives "ger". The size test above guarantees the third
    // character.
    return name.left(name.at(2).isDigit() ? 2 : 3);
}

QString FileKeyOf(const tHvhListEntry& entry) {
    return FileKeyOf(entry.FileName());
}

QString FileLocationKey(const QString& fileName) {
    // Unlike FileKeyOf, this accepts a full path and looks for a digit at any position: "multi5"
    // gives "multi" here but "mul" there.
    QString name = QFileInfo(fileName).fileName().toLower();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // Only the part after the last dot goes, so "a.b.c" becomes "a.b".
    if (dot >= 0) name.truncate(dot);
    const int keno = int(name.indexOf(QLatin1String("keno")));
    if (keno >= 0) return name.left(keno);
    for (int i = 0; i < name.size(); ++i)
        if (name.at(i).isDigit()) return name.left(i);
    return name;
}

// ---- The catalogue ------------------------------------------------------------------------------------

THvhList2::THvhList2(const QString& folder, const tStateAbbrev* abbrev, const QString& extension)
    : FFolder(folder), FExtension(extension), FCachePath(folder + QLatin1String(kHvhListFileName)),
      FAbbrev(abbrev) {
    // An empty std::function throws when called, hence the test. The favourites must be in place
    // before LoadCache, because its ApplyFilter step asks them for both filters.
    if (favoritesFactory()) FFavorites = favoritesFactory()();
    LoadCache();
}

THvhList2::~THvhList2() {
    SaveCache();
}

const tHvhListEntry& THvhList2::EntryAt(int i) const {
    if (i < 1 || i > Count())
        throw AssertionError(QStringLiteral("Index out of bounds(%1/%2)").arg(i).arg(Count()).toStdString());
    // Two steps: the visible number i gives a position in FVisible, which gives the entry in
    // FDisplay. The reference points into FDisplay and does not outlive a rebuild of the display
    // list.
    return FDisplay[std::size_t(FVisible[std::size_t(i - 1)])];
}

QString THvhList2::GroupName(int i) const {
    return EntryAt(i).International() ? QStringLiteral("INTERNATIONAL") : QStringLiteral("USA");
}

QDate THvhList2::LastDateAt(int i) const {
    return DayNumberToDate(EntryAt(i).LastDay());
}

QString THvhList2::ShortGameNameAt(int i) const {
    const tHvhListEntry& e = EntryAt(i);
    const QString game = e.GameName();
    const QString state = e.StateName();
    // "Ohio Classic" under "Ohio" gives " Classic", with the space kept. The comparison respects
    // case, and an empty location name cuts nothing.
    return game.startsWith(state) ? game.mid(state.size()) : game;
}

int THvhList2::IndexOfFile(const QString& name) const {
    const QString key = name.toLower();
    // The binary search needs FIndex sorted by lower-case name, as ApplyFilter leaves it. For a
    // file listed several times it finds the lowest visible number.
    const auto it = std::lower_bound(
        FIndex.begin(), FIndex.end(), key,
        [](const std::pair<QString, int>& item, const QString& k) { return item.first < k; });
    return it != FIndex.end() && it->first == key ? it->second : -1;
}

bool THvhList2::ShowDeadFiles() const {
    return FFavorites && FFavorites->ShowDeadFiles();
}

bool THvhList2::ShowOneNumberFiles() const {
    return FFavorites && FFavorites->ShowOneNumberFiles();
}

QString THvhList2::NameOfCode(const QString& code) const {
    // Without a table the name is empty, so MakeEntry cannot recognise a multi-state game and no
    // extra listings arise.
    return FAbbrev ? FAbbrev->NameOf(code) : QString();
}

const tHvhListEntry* THvhList2::FindDisplayEntry(const QString& name) const {
    // Searches the whole display list, hidden entries included, and returns the first match. The
    // pointer is valid until the list is rebuilt.
    for (const tHvhListEntry& e : FDisplay)
        if (e.FileName().compare(name, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

QString THvhList2::LocationCodeOf(const QString& fileName) const {
    // The first five prefixes stand in the order of the letters "ABOQW" and all six in the order
    // of the words below; the three lists must change together.
    static const QStringList prefixes = {QStringLiteral("AT"), QStringLiteral("BC"), QStringLiteral("ON"),
                                         QStringLiteral("QB"), QStringLiteral("WE"), QStringLiteral("CN")};
    QString code = fileName.toUpper();
    const int zero = int(code.indexOf(QLatin1Char('0')));
    // Removes the first zero only: "pa0640" becomes "PA640".
    if (zero >= 0) code.remove(zero, 1);
    if (!code.contains(QLatin1String("CAN"))) return code;
    const QString rest = code.mid(3);
    // A last letter out of "ABOQW" selects the prefix and is then dropped: "can649b" becomes
    // "CAN649B", then "BC" and "649".
    const int province = code.isEmpty() ? -1 : int(QStringLiteral("ABOQW").indexOf(code.back()));
    if (province >= 0) return prefixes[province] + rest.chopped(rest.isEmpty() ? 0 : 1);
    // Without such a letter the province is looked for in the game name, which is known only for a
    // file in the display list.
    if (const tHvhListEntry* e = FindDisplayEntry(fileName)) {
        const QString game = e->GameName().toUpper();
        // The leading space makes each word match only at the start of a later word of the game
        // name.
        static const QStringList words = {QStringLiteral(" ATLANTIC"), QStringLiteral(" BC"),
                                          QStringLiteral(" ONTARIO"),  QStringLiteral(" QUEB"),
                                          QStringLiteral(" WESTERN"),  QStringLiteral(" NATIO")};
        for (int p = 0; p < words.size(); ++p)
            if (game.contains(words[p])) return prefixes[p] + rest;
        if (game.contains(QLatin1String(" LOTARIO")) || game.contains(QLatin1String(" LOTTARIO")))
            return QStringLiteral("ON") + rest;
    }
    return QStringLiteral("CN") + rest;
}

tHvhListEntry THvhList2::MakeEntry(const QString& name, std::uint32_t fileDate) const {
    // Starts zero-filled, so the early return below gives a file name length of 0, which Refresh
    // takes as a failed read.
    tHvhListEntry e;
    tHvhHeader header;
    if (name.isEmpty() || !ReadHeaderOnly(header, FFolder + name + FExtension)) return e;
    const QString lower = name.toLower();
    e[hfloff::International] = isInternational(lower) ? 1 : 0;
    e[hfloff::BetSize] = std::min<std::uint8_t>(header[hvhoff::BetSize], 10);
    e[hfloff::Highest] = std::uint8_t(LastStructureHighest(header));
    e[hfloff::BonusCount] = header[hvhoff::BonusPerDrawing];
    e[hfloff::Dead] = (header[hvhoff::Options] & hvhflag::OptDead) ? 1 : 0;
    e[hfloff::LastDayDrawings] = header[hvhoff::SameDateCount];
    const int structures = StructureCount(header);
    // Pools are counted from 0, so the last one is at structures - 1; with no structures that
    // would point before the first.
    e[hfloff::LastBonusPool] = structures > 0 ? header[hvhoff::BonusPools + structures - 1] : 0;
    e.setDword(hfloff::DrawingCount, HeaderDrawingCount(header));
    e.setDword(hfloff::Checksum, HeaderChecksum(header));
    const tPackedDate last = header.word(hvhoff::LastDate);
    // Date 0 stays day 0. The clamp comes before the narrowing, since 70000 would otherwise wrap
    // to 4464.
    e.setWord(hfloff::LastDay, last ? std::uint16_t(std::clamp(UnpackDate(last), 0, 0xFFFF)) : 0);
    QString code = FileKeyOf(name).left(hfllen::StateCode);
    const QString state = NameOfCode(code);
    // The code is replaced only after the name lookup: the entry keeps the "multi-" name while its
    // code becomes the common one that BuildDisplayList tests.
    if (state.toLower().startsWith(QLatin1String("multi-"))) code = QLatin1String(kMultiStateCode);
    e.setText(hfloff::StateCode, hfllen::StateCode, code);
    e.setText(hfloff::StateName, hfllen::StateName, state);
    e.setText(hfloff::FileName, hfllen::FileName, name);
    e.setText(hfloff::GameName, hfllen::GameName, HeaderText(header, hvhoff::GameName, 29));
    // Stored as the scan gave it, because Refresh compares it for equality.
    e.setDword(hfloff::FileDate, fileDate);
    return e;
}

void THvhList2::LoadCache() {
    // Cleared first, so a cache that fails a check below leaves an empty catalogue and Refresh
    // reads each header.
    FCatalogue.clear();
    FDisplay.clear();
    QFile file(FCachePath);
    // Only a cache whose header and size agree is read, and never more than its count says; anything
    // else is rebuilt from the folder.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(kHvhListHeaderSize);
        // The length test must come before getDword and head[256], which read inside these bytes.
        // The version is the last byte of the header.
        if (head.size() == kHvhListHeaderSize && file.size() > kHvhListHeaderSize &&
            getDword(head, 0) == kHvhListSignature && std::uint8_t(head[256]) == kHvhListVersion) {
            // Held in 64 bits so that the largest 32-bit count times 122 cannot overflow.
            const qint64 count = getDword(head, 4);
            // Tested before anything is allocated. A count of 3 needs 366 bytes after the 257 of
            // the header; bytes beyond that are ignored.
            if (count * kHvhListEntrySize <= file.size() - kHvhListHeaderSize) {
                const QByteArray body = file.read(count * kHvhListEntrySize);
                if (body.size() == count * kHvhListEntrySize) {
                    FCatalogue.resize(std::size_t(count));
                    for (qint64 k = 0; k < count; ++k) {
                        tHvhListEntry& e = FCatalogue[std::size_t(k)];
                        std::memcpy(e.bytes.data(), body.constData() + k * kHvhListEntrySize,
                                    kHvhListEntrySize);
                        e[hfloff::Sharing] = 0; // the cache holds only the files' own listings
                        if (!wellFormed(e)) e[hfloff::BetSize] = 0; // read again from its header
                    }
                }
            }
        }
    }
    Refresh();
    BuildDisplayList();
    ApplyFilter();
}

void THvhList2::Refresh() {
    tFnList files;
    FnListScan(files, FFolder, FExtension);
    // known[k] becomes true once a catalogue entry is accepted for scanned file k.
    std::vector<bool> known(std::size_t(files.Count()), false);
    for (tHvhListEntry& e : FCatalogue) {
        // An entry without a bet size is read again every time; a second entry of one file is dropped.
        const int at = e.BetSize() == 0 ? -1 : FnListIndexOf(files, e.FileName());
        // The test for at < 0 must come first, as the others use it as an index. Dates must be
        // equal, so a file replaced by an older one is read again too.
        if (at < 0 || known[std::size_t(at)] || files.items[std::size_t(at)].date != e.FileDate()) {
            // Only marks the entry; erasing here would disturb the loop over the same vector.
            e[hfloff::BetSize] = 0;
        } else {
            known[std::size_t(at)] = true;
        }
    }
    std::erase_if(FCatalogue, [](const tHvhListEntry& e) { return e.BetSize() == 0; });
    for (int k = 0; k < files.Count(); ++k) {
        // New files, changed files and files whose entry was rejected get past this test, so only
        // their headers are read.
        if (known[std::size_t(k)]) continue;
        const tFnItem& item = files.items[std::size_t(k)];
        tHvhListEntry e = MakeEntry(item.name, item.date);
        // A file whose header cannot be read gets no entry and is tried again at the next refresh.
        if (e[hfloff::FileName] != 0) FCatalogue.push_back(e);
    }
    sortEntries(FCatalogue);
}

void THvhList2::BuildDisplayList() {
    // The sharing marks below are set on this copy, so the catalogue that SaveCache writes keeps
    // its zeros.
    FDisplay = FCatalogue;
    // Taken before anything is appended, so the loop does not visit the extra listings and list
    // them again.
    const std::size_t primaries = FDisplay.size();
    for (std::size_t k = 0; k < primaries; ++k) {
        if (FDisplay[k].StateCode() != QLatin1String(kMultiStateCode) || !FAbbrev) continue;
        // The key comes from the file name because the state code is the same for all multi-state
        // games.
        const QStringList codes =
            FAbbrev->SharedList(FileKeyOf(FDisplay[k])).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (codes.isEmpty()) continue;
        FDisplay[k][hfloff::Sharing] = 1;
        for (const QString& shared : codes) {
            // A copy rather than a reference, since push_back may move the vector. Codes "ny,pa"
            // leave one entry marked 1 and two extras marked 2.
            tHvhListEntry extra = FDisplay[k];
            const QString code = shared.trimmed().toLower().left(hfllen::StateCode);
            extra[hfloff::Sharing] = 2;
            extra.setText(hfloff::StateCode, hfllen::StateCode, code);
            extra.setText(hfloff::StateName, hfllen::StateName, NameOfCode(code));
            FDisplay.push_back(extra);
        }
    }
    // Moves the extras from the end to their own locations. Positions change here, so FVisible and
    // FIndex are stale until ApplyFilter runs.
    sortEntries(FDisplay);
}

void THvhList2::ApplyFilter() {
    const bool showDead = ShowDeadFiles();
    const bool showOneNumber = ShowOneNumberFiles();
    FVisible.clear();
    FIndex.clear();
    for (std::size_t k = 0; k < FDisplay.size(); ++k) {
        const tHvhListEntry& e = FDisplay[k];
        const QString name = e.FileName().toLower();
        // Dead files are hidden unless the option shows them, with this one name exempt.
        if (!showDead && e.Dead() && name != QLatin1String("pa0640")) continue;
        // Tests the two places where digits follow a key of 2 or 3 characters: "ny01" and "ger01"
        // are both hidden. On a shorter name mid() gives less text and does not match.
        if (!showOneNumber &&
            (name.mid(2, 2) == QLatin1String("01") || name.mid(3, 2) == QLatin1String("01")))
            continue;
        FVisible.push_back(int(k));
        // The size after the push is the 1-based number, so the first visible entry gets 1.
        FIndex.emplace_back(name, int(FVisible.size()));
    }
    // Stable, so several listings of one file stay in ascending visible number, on which
    // IndexOfFile relies.
    std::stable_sort(
        FIndex.begin(), FIndex.end(),
        [](const std::pair<QString, int>& a, const std::pair<QString, int>& b) { return a.first < b.first; });
}

void THvhList2::SaveCache() const {
    const QFileInfo info(FCachePath);
    // A missing cache file passes this test and is created below.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) return;
    // Header bytes 8 to 255 are not set below and stay zero.
    QByteArray bytes(kHvhListHeaderSize, '\0');
    putDword(bytes, 0, kHvhListSignature);
    putDword(bytes, 4, std::uint32_t(FCatalogue.size()));
    bytes[256] = char(kHvhListVersion);
    bytes.reserve(kHvhListHeaderSize + qsizetype(FCatalogue.size()) * kHvhListEntrySize);
    for (const tHvhListEntry& e : FCatalogue)
        bytes.append(reinterpret_cast<const char*>(e.bytes.data()), kHvhListEntrySize);
    QSaveFile file(FCachePath);
    if (!file.open(QIODevice::WriteOnly)) return;
    // The old cache is replaced only by commit, after every byte was accepted; otherwise QSaveFile
    // drops its temporary file and the old cache stays.
    if (file.write(bytes) == bytes.size()) file.commit();
}
