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
// Line breaks in a value would split the entry, so a CR is stored as the
// control character 0x1D and an LF as 0x1E, and read back as CR and LF.
// Those two characters never occur in a text file written by hand or by an
// earlier version, so every older file reads exactly as before.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

class TIniFile {
 public:
  TIniFile() = default;
  explicit TIniFile(const QString& fileName) : fileName_(fileName) {}

  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) { fileName_ = fileName; }

  // Reads FileName() afresh.  A missing file reads as empty and is not an
  // error; a file that exists but cannot be read (a folder, no permission)
  // leaves the content empty and returns false with a Japanese message.
  bool Load(QString* errorMessage = nullptr);
  // Writes the content to FileName() atomically.
  bool Save(QString* errorMessage = nullptr) const;

  // The content as text (CR LF line ends) or as the file's bytes.
  void SetText(QStringView text);
  void SetBytes(QByteArrayView bytes);
  QString Text() const;
  QByteArray Bytes() const;
  void Clear() { sections_.clear(); }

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
  struct Line {
    QString key;    // for a line without "=": the whole line, kept as it was
    QString value;
    bool isEntry = true;
  };
  struct Section {
    QString name;
    std::vector<Line> lines;
  };

  const Section* Find(QStringView section) const;
  Section* Find(QStringView section);
  static const Line* FindKey(const Section& section, QStringView key);

  QString fileName_;
  std::vector<Section> sections_;
};
