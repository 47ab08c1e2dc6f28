#pragma once
// An INI-style text file in code page 932 (sections in square brackets,
// "key=value" lines), held in memory and rewritten as a whole.
//
// Reading: every line is trimmed of surrounding blanks (spaces and tabs);
// empty lines and lines starting with ";" are ignored, and so are lines
// before the first section; section names, keys (the text before the first
// "=") and values (the text after it) are trimmed; a value is otherwise
// taken literally.  Section and key names are compared without regard to
// letter case.  A section that appears twice is merged into the first.
//
// Writing: each section as its bracketed name, its lines and one empty
// line, sections and keys in the order they were first read or added, CR LF
// line ends, atomically.  Sections, keys and odd lines this program does not
// know survive a rewrite; comments do not.  A name that already exists keeps
// the letter case the file gives it.
//
// Encoding: code page 932, or UTF-8 or UTF-16 (little or big endian) when
// the file starts with that encoding's byte order mark (someone saved it in
// a Unicode editor).  A file is written back in the encoding it was read in,
// byte order mark included, so nothing a Unicode file holds is lost and the
// programs that wrote it can still read it; a new file is code page 932.
// Bytes that are not valid UTF-8 in such a file read as the code points
// U+DC80 … U+DCFF (one per byte) and are written back as the same bytes; a
// UTF-16 file keeps even unpaired surrogates, unit for unit.
//
// A file that is no text at all (a NUL character, or a UTF-16 byte order
// mark before an odd number of bytes) is refused by Load(): reading it as
// text and writing it back would destroy it.
//
// Looking up a section or a key costs the same however many the file has
// (both are indexed by their case-folded names), so reading and writing a
// file takes time in proportion to its size.
//
// Line breaks in a value would split the entry, so a CR is stored as the
// control character 0x1D and an LF as 0x1E, and read back as CR and LF.
// Those two characters never occur in a text file written by hand or by an
// earlier version, so every older file reads exactly as before.

#include "common/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

enum class TIniEncoding { Cp932, Utf8WithBom, Utf16LeWithBom, Utf16BeWithBom };

// What TIniFile::Load() found: |reason| is the cause alone, without the
// file's name (see TFileBytes), for callers that word their own message.
struct TIniRead : TResult {
  QString reason;
};

// What TIniFile::Update() did: |unwritable| is what the file's encoding
// could not hold (see TIniFile::Unwritable()), known once the file was
// changed.
struct TIniUpdate : TResult {
  QStringList unwritable;
};

class TIniFile {
 public:
  TIniFile() = default;
  explicit TIniFile(const QString& fileName) : fileName_(fileName) {}

  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) { fileName_ = fileName; }

  // Reads FileName() afresh.  A missing file reads as empty and is not an
  // error; a file that exists but cannot be read (a folder, no permission,
  // no text) leaves the content empty and fails with a Japanese message
  // (and the cause alone in |reason|, see ReadFileBytes).
  TIniRead Load();
  // Whether the last Load() refused the file because it is no text (a
  // picture, an archive...), for callers whose message says what the file
  // should have been.
  bool NotText() const { return notText_; }
  // Whether |bytes| can be read as text: no NUL character in the encoding
  // their byte order mark names (code page 932 without one), and whole
  // UTF-16 units after a UTF-16 byte order mark.
  static bool IsText(QByteArrayView bytes);
  // Writes the content to FileName() atomically.
  TResult Save() const;

  // Changes the file |path| in one step that no other writer of the file
  // can interleave with: under the file's lock ("<path>.lock", a QLockFile
  // shared by every instance of the program) the file is read afresh,
  // |change| is applied and the file rewritten.  Whatever the file holds at
  // that moment and |change| does not touch is kept.  Fails (with a
  // Japanese message, the file untouched) when the file cannot be read or
  // written or the lock is not free within |waitMs|.
  static TIniUpdate Update(const QString& path, const std::function<void(TIniFile&)>& change, int waitMs = 10000);

  // The content as text (CR LF line ends) or as the file's bytes.  Setting
  // the bytes also takes their encoding; setting text keeps the encoding.
  void SetText(QStringView text);
  void SetBytes(QByteArrayView bytes);
  QString Text() const;
  QByteArray Bytes() const;
  void Clear();

  TIniEncoding Encoding() const { return encoding_; }
  void SetEncoding(TIniEncoding encoding) { encoding_ = encoding; }
  // The entries ("[section] key") with a name or value that Bytes() cannot
  // write in the file's encoding; each such character is written as "?".
  // Only a code page 932 file can have them.
  QStringList Unwritable() const;

  bool SectionExists(QStringView section) const;
  bool ValueExists(QStringView section, QStringView key) const;
  QStringList Sections() const;
  QStringList Keys(QStringView section) const;
  bool EraseSection(QStringView section);
  bool DeleteKey(QStringView section, QStringView key);

  QString ReadString(QStringView section, QStringView key, const QString& defaultValue = QString()) const;
  // False (and nothing written) for names the file cannot hold: empty
  // names, names with line breaks, keys with "=" or starting with ";" or "[".
  bool WriteString(QStringView section, QStringView key, const QString& value);

  // Decimal, or hexadecimal after "$" (or "0x"); anything else gives the default.
  int ReadInteger(QStringView section, QStringView key, int defaultValue) const;
  bool WriteInteger(QStringView section, QStringView key, int value);

  // Any integer other than 0 is true; a missing or unreadable value gives the default.
  bool ReadBool(QStringView section, QStringView key, bool defaultValue) const;
  bool WriteBool(QStringView section, QStringView key, bool value);

  // String lists as comma text.  A missing key reads as an empty list.
  QStringList ReadStrings(QStringView section, QStringView key) const;
  bool WriteStrings(QStringView section, QStringView key, const QStringList& items);

  // The integer rule on its own: optional sign, then decimal digits or "$"
  // (or "0x") and up to eight hexadecimal digits.  Hexadecimal numbers wrap to
  // 32 bits as colour numbers do; decimal ones must fit.
  static std::optional<int> ParseInteger(QStringView text);

 private:
  // A line as the file holds it: "key=value" with the blanks around both
  // trimmed and line breaks in the value stored (see above), or a line
  // without "=" kept as it was.  One string per line keeps a large file's
  // memory small; reading a value decodes it.
  struct Line {
    QString text;
    qsizetype eq = -1;  // where the key ends; -1: no entry
    bool IsEntry() const { return eq >= 0; }
    // An odd line's "key" is the whole line.
    QStringView Key() const { return IsEntry() ? QStringView(text).first(eq) : QStringView(text); }
    QStringView StoredValue() const { return QStringView(text).sliced(eq + 1); }
  };
  static Line Entry(QStringView key, QStringView storedValue);
  // Places in a list, by the hash of their names' case-folded form: names
  // the case-insensitive comparison finds equal hash alike, and the rare
  // names that share a hash by chance are told apart by that comparison.
  struct Index {
    QHash<size_t, size_t> first;  // a hash → the first place with it
    std::vector<size_t> shared;   // the places whose hash an earlier one has
    // The place whose name |same| accepts (a name equal to the one hashed).
    template <class Same>
    std::optional<size_t> Find(size_t hash, Same same) const {
      const auto it = first.constFind(hash);
      if (it == first.cend()) return std::nullopt;
      if (same(*it)) return *it;
      for (const size_t place : shared)
        if (same(place)) return place;
      return std::nullopt;
    }
    void Add(size_t hash, size_t place) {
      if (first.contains(hash)) shared.push_back(place);
      else first.insert(hash, place);
    }
    void Clear() {
      first.clear();
      shared.clear();
    }
  };
  struct Section {
    QString name;
    std::vector<Line> lines;
    // Each key's first entry line (a later duplicate stays in the file but
    // is never found), once the section has kKeyIndexFrom lines: below
    // that a walk over the lines is cheaper than the index.
    Index keys;
    bool keysIndexed = false;
  };
  static constexpr size_t kKeyIndexFrom = 16;

  static size_t NameHash(QStringView name);
  const Section* Find(QStringView section) const;
  Section* Find(QStringView section);
  static const Line* FindKey(const Section& section, QStringView key);
  Section& AddSection(QStringView name);
  static void AddLine(Section& section, Line line);
  static void IndexKeys(Section& section);
  void IndexSections();

  QString fileName_;
  std::vector<Section> sections_;
  Index sectionIndex_;  // each section's place in sections_
  TIniEncoding encoding_ = TIniEncoding::Cp932;
  bool notText_ = false;
};
